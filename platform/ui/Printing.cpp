/*
 * Builds QPrinter objects: one that writes an A4 PDF at high resolution, and one for the system's
 * default printer that falls back to such a PDF in the data folder under a name not yet taken.
 */
#include "platform/ui/Printing.h"

#include "platform/paths/Paths.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <filesystem>
#include <string>

namespace ravlin::platform {

std::unique_ptr<QPrinter> makePdfPrinter(const QString& pdfPath)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfPath);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

std::unique_ptr<QPrinter> makeDefaultPrinter(const QString& baseName, bool* usedPdf)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        if (usedPdf) *usedPdf = false;
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    if (usedPdf) *usedPdf = true;
    QString name = baseName.isEmpty() ? QStringLiteral("print") : baseName;
    // A '/' in the name would point into a subfolder; "a/b" becomes "a_b.pdf".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    auto path = dataFile(name.toStdString() + ".pdf");
    std::error_code ec;
    // With print.pdf and print-2.pdf present, the loop ends at print-3.pdf; if exists() fails it
    // returns false and the current path is used.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = dataFile(name.toStdString() + "-" + std::to_string(n) + ".pdf");
    return makePdfPrinter(QString::fromStdString(path.string()));
}

}  // namespace ravlin::platform
