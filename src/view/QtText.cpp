#include "view/QtText.h"

#include "platform/Encoding.h"

namespace bw {

QString ToQString(std::string_view bytes) {
    return QString::fromStdString(BytesToUtf8(bytes));
}

std::string FromQString(const QString& text) {
    return Utf8ToBytes(text.toStdString());
}

}  // namespace bw
