#pragma once
// The calibration page (report 19): the page centre, a circle, squares of known size, line widths,
// Helvetica in sizes 4 to 14, dashed lines 10 mm from every paper edge, and the paper and non-printable
// margins in force. The user measures where the dashed lines came out on paper; the dialog turns the
// distances into the workstation's non-printable margins.

#include "reports/pdf/cPDFReport.h"
#include "reports/pdf/cPDFReportImages.h"

// A fixed 24 x 23 one-bit picture written as ASCII-hex data.
class TPDFTestImageObject : public TPDFImageObject {
public:
    explicit TPDFTestImageObject(TBasePDFReport& report);
    // The hex text of the picture (164 bytes, "\r\n" between its four lines, ">" at the end).
    static QByteArray HexData();

protected:
    QByteArray SaveObjectData() const override;
};

class TPDFTestPage : public TBasePDFReport {
public:
    // Lays out the one page, then writes the file. Always portrait: the paper's size is what counts.
    void SaveToFile(const QString& fileName) override;
    // The page's content as SaveToFile lays it out (for the page's own checks).
    QByteArray LayOutPage();
};
