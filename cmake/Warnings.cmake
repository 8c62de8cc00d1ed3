# Project-wide compiler settings applied to every target of ours.
add_library(tavi_options INTERFACE)
target_compile_options(tavi_options INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
    $<IF:$<CXX_COMPILER_ID:GNU>,-Wshadow=local,-Wshadow-uncaptured-local>)
if(TAVI_WERROR)
    target_compile_options(tavi_options INTERFACE -Werror)
endif()
# The fuzz build runs the code under test with both sanitizers too.
if(TAVI_SANITIZE OR TAVI_BUILD_FUZZ)
    target_compile_options(tavi_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(tavi_options INTERFACE -fsanitize=address,undefined)
endif()

# The LLVM linker, when there is one, links the test programs (which pull in
# the whole widget and web engine stack) several times faster.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TAVI_HAVE_LLD)
if(TAVI_HAVE_LLD)
    target_link_options(tavi_options INTERFACE -fuse-ld=lld)
endif()
