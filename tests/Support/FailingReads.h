#pragma once

/// Makes SQLite's default file system fail reads of database files, as a failing disk would: `count` reads, from the
/// one after the next `after`. A failed read either reports an I/O error or comes back short and zero-filled, which
/// SQLite takes for a damaged page. Journals are read as usual. Install once in a process, before the connection opens.
class FailingReads {
public:
    enum class Failure { IoError, ShortRead };

    FailingReads(int after, int count, Failure failure);
    FailingReads(const FailingReads&) = delete;

    /// Reads that have failed so far.
    int Failed() const;
};
