#pragma once
// Printing through QPrinter; where no printer is chosen the output goes to a PDF file.

#include <QString>
#include <memory>

class QPrinter;

namespace ravlin::platform {

// A printer that writes the given PDF file (A4, high resolution).
std::unique_ptr<QPrinter> makePdfPrinter(const QString& pdfPath);

// The default printer of the system, or, when there is none, a PDF printer writing
// dataDir()/<baseName>.pdf, or <baseName>-2.pdf and so on when that file exists, so that no
// earlier printout is overwritten. usedPdf tells which (may be null).
std::unique_ptr<QPrinter> makeDefaultPrinter(const QString& baseName, bool* usedPdf = nullptr);

}  // namespace ravlin::platform
