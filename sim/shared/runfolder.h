#pragma once
// A temporary folder of this run, named so that a later run can tell one that a killed run
// left: "ezxphone-PURPOSE-PID-START-XXXXXX" in the temporary folder, PID and START being the
// owner's process id and start time (a reused pid has another start time). It goes with the
// object. Making one first removes every folder whose owner is gone, ending the programs still
// running on a phone inside it (those whose EZX_ROOT lies there).

#include <QString>
#include <QTemporaryDir>

namespace Sim {

class RunFolder
{
public:
    // purpose: a word of lower-case letters ("gallery", "phone").
    explicit RunFolder(const QString &purpose);
    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString errorString() const { return m_dir.errorString(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Removes the run folders whose owners are gone; how many it removed.
    static int removeStale();

private:
    static QString freshTemplate(const QString &purpose);

    QTemporaryDir m_dir;
};

} // namespace Sim
