#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;

// One running program per user. The first start listens on a local socket
// in a folder that only this user can enter; a later start hands its
// documents to it and ends. Messages are framed and bounded; anything that
// does not parse is dropped.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Largest payload accepted (the documents' paths).
    static constexpr qint64 kMaxPayload = 1 << 20;

    // folder: where the socket lives; empty for the user's runtime folder.
    explicit SingleInstance(QString folder = QString());
    ~SingleInstance() override;

    enum class Outcome {
        Primary,   // this process is the running instance now
        HandedOff, // another instance took the documents
        Failed,    // neither (the folder is not private, the other did not answer)
    };
    // Becomes the running instance, or hands paths to the one that runs.
    Outcome start(const QStringList& absolutePaths);
    // Stops listening and removes the socket (before the process ends).
    void stop();

    QString socketPath() const;
    QString errorString() const { return m_error; }

    static QByteArray encode(const QStringList& paths);
    // The paths of one whole message, or nothing when it is malformed.
    static std::optional<QStringList> decode(const QByteArray& message);
    // The size of the message at the start of buffer: 0 while more bytes
    // are needed, -1 when the buffer cannot be the start of a valid message.
    static qint64 frameLength(const QByteArray& buffer);

    // The user's private folder for the socket, made if needed; empty when it
    // cannot be made private.
    static QString privateFolder(const QString& parent);

signals:
    // A later start handed over these documents.
    void documentsReceived(const QStringList& paths);

private:
    bool listen();
    bool handOff(const QStringList& paths);
    void accept();
    void readFrom(QLocalSocket* socket);

    QString m_folder;
    QString m_error;
    QLocalServer* m_server = nullptr;
};
