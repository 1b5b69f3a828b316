#include "platform/ui/Dialogs.h"

#include <QStringList>

namespace ravlin::platform {

QString qtFilterFromVb(const QString& vbFilter)
{
    const QStringList parts = vbFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns =
            parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).trimmed();
        if (patterns.isEmpty()) continue;
        // Qt reads the patterns from the description's last parentheses, VB from the second
        // field: the second field wins.
        const int open = description.lastIndexOf(QLatin1Char('('));
        if (description.endsWith(QLatin1Char(')')) && open >= 0)
            description = description.left(open).trimmed();
        filters << (description.isEmpty() ? patterns : description) + QStringLiteral(" (") +
                       patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace ravlin::platform
