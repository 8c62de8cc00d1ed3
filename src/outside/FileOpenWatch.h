#pragma once

// Notes every opening of one file, as the system reports it. Running a
// program opens its file, so a watch on a program's own file notes each
// new start of it. Any other opening (a copy, a checksum) is noted too; a
// caller that takes it for a start only does more than it had to.
class FileOpenWatch {
public:
    // The file as found at the path now, links followed: a later file
    // moved to the path is not this one.
    explicit FileOpenWatch(const char* path);
    ~FileOpenWatch();
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    // Forgets what was noted so far; true when that was an opening (or the
    // watch cannot tell), as opened() would have said.
    bool restart();

    // True when the file may have been opened since the last restart (or
    // since the watch began): always once the watch cannot tell, as when it
    // could not be set up, the system dropped some of its reports, or it
    // was stopped.
    bool opened();

    // Ends the watch. The system lets go of a watch some milliseconds after
    // it is ended, and a watch still held when the program exits holds up
    // the exit until then (15 ms here): ended early, it costs nothing.
    void stop();

private:
    // Takes in every report waiting; false once the watch cannot tell.
    bool takeReports();

    int m_descriptor = -1;
    int m_watch = -1;
    bool m_opened = false;
    bool m_lost = false;
};
