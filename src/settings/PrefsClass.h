#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <stdexcept>

namespace Preferences {

// Raised by PrefsClass::Get for a member the settings do not hold.
class PreferenceNotFoundException : public std::runtime_error {
public:
    explicit PreferenceNotFoundException(const QString& name);
};

// The settings store: the settings as a JSON object in memory, and the file
// "<name>/<name>.pref" in the user's data folder that holds them between
// runs. Failures of the folder, the file or the JSON text are reported in the
// numbered message boxes "Error 1" to "Error 8".
class PrefsClass {
public:
    explicit PrefsClass(const QString& appName);
    virtual ~PrefsClass() = default;

    // The member's value; throws PreferenceNotFoundException when absent.
    virtual QJsonValue Get(const QString& name) const;
    // Makes sure the settings folder exists and reads the file. True only
    // when the file was read and parsed.
    virtual bool Load();
    // Writes the settings to the file. False when the store has no file
    // location yet (silently) or after a reported failure. The previous file
    // is replaced only once the new text is completely on disk; a file that
    // could not be read is first kept beside it, as "<name>.pref.unreadable"
    // (at most kKeptFiles of them, the newest).
    virtual bool Save();
    // The same without a message: for a write during the run, whose
    // failure the save at quit reports.
    bool SaveQuietly();
    virtual void Set(const QString& name, const QJsonValue& value);
    // Deletes the settings file; the folder stays.
    virtual void Remove();
    virtual bool Has(const QString& name) const;

    // Member-style access: prefs["TimeLimit"] reads, prefs["TimeLimit"] = 3 assigns.
    class Member {
    public:
        Member(PrefsClass& store, QString name) : m_store(store), m_name(std::move(name)) {}
        operator QJsonValue() const { return m_store.Get(m_name); }
        Member& operator=(const QJsonValue& value) {
            m_store.Set(m_name, value);
            return *this;
        }

    private:
        PrefsClass& m_store;
        QString m_name;
    };
    Member operator[](const QString& name) { return Member(*this, name); }
    QJsonValue operator[](const QString& name) const { return Get(name); }

    // The settings file, empty while the store has no file location.
    QString fileLocation() const { return mPrefsFile; }
    // Where a settings file that could not be read is kept: the first of
    // "<file>.unreadable", "<file>.unreadable-2"... "-100" that is free, else
    // in place of the oldest of them.
    static QString keptName(const QString& file, int attempt);
    static constexpr int kKeptFiles = 100;

    QJsonObject mPrefs;

private:
    bool write(bool reportFailure);
    // Moves the unreadable file (or whatever stands in its place, a link
    // as a link) aside under a kept name; true when nothing is left there.
    bool keepUnreadable() const;

    QString mPrefsFile;
    QString mAppName;
    // The file was there but could not be read: it is kept before the
    // first write replaces it.
    bool mUnreadable = false;
};

} // namespace Preferences
