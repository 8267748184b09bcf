#include "launcher/ui/texts.h"

#include <QStringList>

namespace kobrite::text {

QString format(QString pattern, const QStringList& args)
{
    QString out;
    int a = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size()) {
            int len = 0;
            if (pattern.mid(i + 1, 1) == u"s" || pattern.mid(i + 1, 1) == u"d")
                len = 1;
            else if (pattern.mid(i + 1, 2) == u"lu" || pattern.mid(i + 1, 2) == u"ld")
                len = 2;
            if (len > 0) {
                out += a < args.size() ? args[a] : QString();
                ++a;
                i += len;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

} // namespace kobrite::text
