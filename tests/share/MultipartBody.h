/*
 * Takes a multipart/form-data body apart so that a test can check what was sent. parseMultipart
 * reads the boundary out of the Content-Type value, cuts the body at the delimiters and stores the
 * text between two neighbours as one FormPart. partNamed then picks a part by the name its
 * Content-Disposition header gives.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>

namespace testing_support {

// One part of a multipart/form-data body as a server sees it.
struct FormPart {
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;

    // A plain text search for the field followed by =" and a closing quote, so an unquoted value
    // is not found. With field "name" and the header form-data; name="status" it returns status; a
    // missing field gives an empty array.
    QByteArray disposition(const QByteArray& field) const {
        const QByteArray header = headers.value("content-disposition");
        const QByteArray marker = field + "=\"";
        const int start = header.indexOf(marker);
        if (start < 0) return {};
        const int from = start + marker.size();
        return header.mid(from, header.indexOf('"', from) - from);
    }
    QByteArray name() const { return disposition("name"); }
    QByteArray fileName() const { return disposition("filename"); }
    QByteArray contentType() const { return headers.value("content-type"); }
};

inline QList<FormPart> parseMultipart(const QByteArray& contentType, const QByteArray& body) {
    QList<FormPart> parts;
    const int at = contentType.indexOf("boundary=");
    if (at < 0) return parts;
    QByteArray boundary = contentType.mid(at + 9);
    if (boundary.startsWith('"')) boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    {
        const QByteArray& chunk = body;
        int position = chunk.indexOf(delimiter);
        while (position >= 0) {
            const int next = chunk.indexOf(delimiter, position + delimiter.size());
            // The closing delimiter has no successor, so the loop ends there and the dashes behind
            // it never become a part.
            if (next < 0) break;
            QByteArray piece = chunk.mid(position + delimiter.size(), next - position - delimiter.size());
            // The line breaks next to the delimiters belong to the framing, not to the part.
            if (piece.startsWith("\r\n")) piece.remove(0, 2);
            if (piece.endsWith("\r\n")) piece.chop(2);
            const int headerEnd = piece.indexOf("\r\n\r\n");
            FormPart part;
            for (const QByteArray& line : piece.left(headerEnd).split('\n')) {
                const int colon = line.indexOf(':');
                if (colon > 0) part.headers[line.left(colon).trimmed().toLower()] = line.mid(colon + 1).trimmed();
            }
            part.body = piece.mid(headerEnd + 4);
            parts.append(part);
            position = next;
        }
    }
    return parts;
}

// The pointer leads into the given list, so the list must stay alive and unchanged while it is
// used.
inline const FormPart* partNamed(const QList<FormPart>& parts, const QByteArray& name) {
    for (const FormPart& part : parts) {
        if (part.name() == name) return &part;
    }
    return nullptr;
}

}  // namespace testing_support
