// Defaults of the address sanitizer for every fuzz target. libFuzzer's memory
// limit (256 MB in scripts/fuzz) counts the freed blocks that the sanitizer
// keeps back to catch late uses, 256 MB of them by default: that alone fills
// the limit after a few thousand inputs, and with the sanitizer's own share
// of each small block more than that. An eighth of it still holds the blocks
// of many inputs. ASAN_OPTIONS given when running win over these.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32";
}
