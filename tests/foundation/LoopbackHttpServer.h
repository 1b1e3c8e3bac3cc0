/*
 * Serves canned HTTP answers to code under test: bytes arriving on a connection collect in that
 * connection's buffer until a whole request is present, which is then parsed, recorded and passed
 * to the responder, and the answer is written before the connection is closed. The work happens in
 * Qt signal handlers, so a test has to spin the event loop before a request is accepted or
 * answered. The responder and the list of recorded requests are shared by all connections, while a
 * half-received request belongs to its own connection.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace testing_support {

struct HttpRequest {
    QByteArray method;
    QByteArray target;  // path and query exactly as sent
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;

    // For the target "/a?b=1" the first '?' is at 2, so path() gives "/a" and rawQuery() gives
    // "b=1". Later '?' characters stay in the query.
    QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
    QByteArray rawQuery() const { return target.indexOf('?') < 0 ? QByteArray() : target.mid(target.indexOf('?') + 1); }
    // Query pairs in the order sent, split on the raw "&" and "=" before decoding.
    QList<std::pair<QString, QString>> queryItems() const {
        // "a=1%262&b" gives ("a", "1&2") and ("b", ""); decoding first would turn %26 into a
        // separator. A '+' stays a plus sign, and a target without a query gives one pair of empty
        // strings.
        QList<std::pair<QString, QString>> items;
        for (const QByteArray& part : rawQuery().split('&')) {
            const int equals = part.indexOf('=');
            const QByteArray key = equals < 0 ? part : part.left(equals);
            const QByteArray value = equals < 0 ? QByteArray() : part.mid(equals + 1);
            items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                          QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
        }
        return items;
    }
};

struct HttpResponse {
    int status = 200;
    QByteArray body = "OK";
    bool silent = false;  // never answer (the client's time-out must end the request)
    QList<std::pair<QByteArray, QByteArray>> headers = {};  // more header lines, e.g. Location
};

// A small HTTP/1.1 server on 127.0.0.1 with a port of its own, answering each request with
// what the responder says and recording every request it saw. Runs on the test's event loop.
class LoopbackHttpServer {
public:
    using Responder = std::function<HttpResponse(const HttpRequest&)>;

    LoopbackHttpServer() {
        // Port 0 lets the system pick a free port, which port() reads back; tests running side by
        // side then do not compete for one number.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { acceptConnections(); });
    }

    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    QString authority() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    QString baseUrl() const { return QStringLiteral("http://") + authority(); }

    void setResponder(Responder responder) { responder_ = std::move(responder); }
    // A later request can move the vector's elements, so do not keep references to them across the
    // event loop.
    const std::vector<HttpRequest>& requests() const { return requests_; }

private:
    void acceptConnections() {
        // One newConnection signal may stand for several waiting connections, hence the loop until
        // null.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // The lambda holds the shared pointer, so the buffer lives as long as the connection
            // to readyRead.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                answerWhenComplete(socket, *buffer);
            });
            // Deletion is deferred because the socket is still emitting a signal at this point.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // Runs after each arrival and leaves the buffer untouched until the request is complete, so a
    // request split over many packets is simply parsed again from the start.
    void answerWhenComplete(QTcpSocket* socket, QByteArray& buffer) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        HttpRequest request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0) request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        const int length = request.headers.value("content-length", "0").toInt();
        // The 4 is the blank line's "\r\n\r\n": with headerEnd 50 and a length of 10, 64 bytes are
        // needed.
        if (buffer.size() < headerEnd + 4 + length) return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        requests_.push_back(request);
        const HttpResponse response = responder_ ? responder_(request) : HttpResponse();
        // The request is already recorded, and the socket stays open so that the client keeps
        // waiting.
        if (response.silent) return;
        QByteArray extra;
        for (const auto& [name, value] : response.headers) extra += name + ": " + value + "\r\n";
        socket->write("HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\nContent-Type: text/plain\r\n" + extra +
                      "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n" +
                      response.body);
        // Qt sends the pending bytes before it closes the connection, so the answer is not cut
        // off.
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    Responder responder_;
    std::vector<HttpRequest> requests_;
};

}  // namespace testing_support
