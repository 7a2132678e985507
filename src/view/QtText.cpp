#include "view/QtText.h"

#include "config/Config.h"
#include "platform/Encoding.h"

#include <QFile>

namespace bw {

QString ToQString(std::string_view bytes) {
    return QString::fromStdString(BytesToUtf8(bytes));
}

std::string FromQString(const QString& text) {
    return Utf8ToBytes(text.toStdString());
}

QString PathToQString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathFromQString(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString ApplicationTitleText() { return QString::fromLatin1(ApplicationTitle); }

}  // namespace bw
