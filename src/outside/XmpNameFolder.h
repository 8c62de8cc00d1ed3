#pragma once

#include <string>

// The folder of the XMP reader's names for the documents it reads (links
// whose name ending chooses the toolkit's reader), "tavi-ai-xmp-XXXXXX" in
// the temporary folder. The program makes it, closed to others, and holds
// a lock on it for as long as it lives; the reader it hands the folder's
// descriptor to shares that lock, so the folder counts as in use while
// either lives. A run removes the folder when it ends; one that could not
// (killed) leaves it to the next run, which removes the folders of this
// user whose lock nobody holds. Everything is done through descriptors,
// never following a link. Standard library and POSIX only.
class XmpNameFolder {
public:
    static constexpr const char* kPrefix = "tavi-ai-xmp-";

    // Made in temporary, after the folders ended runs left there are gone;
    // valid() tells whether it could be made.
    explicit XmpNameFolder(const std::string& temporary);
    // Removes what it holds, and the folder.
    ~XmpNameFolder();
    XmpNameFolder(const XmpNameFolder&) = delete;
    XmpNameFolder& operator=(const XmpNameFolder&) = delete;

    bool valid() const { return m_folder >= 0; }
    // The folder, open for reading, locked.
    int descriptor() const { return m_folder; }
    const std::string& path() const { return m_path; }

    // Removes the names it holds (a reader that has ended leaves some).
    void clear() const;

    // Removes, in the folder open as temporary, the folders of this user
    // named kPrefix... whose lock can be had, with what they hold; leaves
    // everything else: links, other users' folders, and folders in use.
    static void removeLeftovers(int temporary);

private:
    bool make();

    int m_temporary = -1;
    int m_folder = -1;
    std::string m_name;
    std::string m_path;
};
