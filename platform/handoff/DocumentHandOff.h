#pragma once

#include <QString>
#include <QVariantMap>

namespace platform {

// Hands a file to another program: the desktop opens it with the program registered for it.
// The type identifier and the annotation travel with it for programs that read them.
class DocumentHandOff {
public:
    explicit DocumentHandOff(const QString& filePath) : filePath_(filePath) {}

    QString filePath() const { return filePath_; }
    void setTypeIdentifier(const QString& identifier) { typeIdentifier_ = identifier; }
    QString typeIdentifier() const { return typeIdentifier_; }
    void setAnnotation(const QVariantMap& annotation) { annotation_ = annotation; }
    QVariantMap annotation() const { return annotation_; }

    // False when the file is missing or no program took it.
    bool presentOpenInMenu() const;

private:
    QString filePath_;
    QString typeIdentifier_;
    QVariantMap annotation_;
};

}  // namespace platform
