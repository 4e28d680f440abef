// Report outputs as the programs run them: the missing-template message, template faults,
// the text export through the platform service, the preview window, printing and PDF.

#include "shell/core/Error.h"
#include "shell/core/ReportEngine.h"
#include "shell/core/ReportText.h"
#include "shell/core/Utils.h"
#include "shell/ui/Platform.h"
#include "shell/ui/ReportOutput.h"
#include "shell/ui/ReportPreview.h"
#include "shell/ui/ReportRender.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>

#include "tests/common/PlatformFake.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace shell;
namespace fs = std::filesystem;

namespace {

using testing_support::ReadBytes;

// Truncating matters because tests write over files that may be longer. A leftover tail would
// spoil byte comparisons.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Runs the command through popen and returns everything it wrote to standard output. If the
// process cannot be started, the result is empty.
std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Reads the number after the six-character "Pages:" label of pdfinfo, and atoi skips the padding;
// "Pages:    3" gives 3. It returns -1 when no such line appears, so any page-count check then
// fails.
int PdfPages(const std::string& file)
{
    std::string info = Shell("pdfinfo '" + file + "' 2>/dev/null");
    size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Row i, counted from 0, is "No.<i+1> WBT P" with volume 10*i and weight 10.25*i; i = 2 gives
// "No.3 WBT P", 20 and 20.5. Only VesselName is answered, matched by SameText. Every other name
// returns false.
TReportSource BallastSource(int rows, const std::string& folder = std::string(ORVANEL_TEST_DATA) + "/report/")
{
    TReportSource s;
    s.TemplateName = "ballast.fr3";
    s.TemplatesFolder = folder;
    TReportDataset d;
    d.UserName = "frxDsBallast";
    d.Fields = {"Tank", "Volume", "Weight"};
    for (int i = 0; i < rows; ++i)
        d.Rows.push_back({TReportValue::Str("No." + std::to_string(i + 1) + " WBT P"), TReportValue::Num(10.0 * i),
                          TReportValue::Num(10.25 * i)});
    s.Datasets.push_back(d);
    s.Variables = [](const std::string& name, TReportValue& v) {
        if (!SameText(name, "VesselName"))
            return false;
        v = TReportValue::Str("MV Nordic Star");
        return true;
    };
    return s;
}

class ReportUi : public ::testing::Test {
protected:
    // Path("") yields the temporary folder itself. Tests pass it as the templates folder when they
    // want no template there, or one they write themselves.
    std::string Path(const std::string& name) const { return dir_.File(name); }

    // The tests queue their dialog replies in the fake's answer lists beforehand, then read its
    // recorded messages, dialogs and opened files afterwards.
    testing_support::TPlatformFake platform_;
    testing_support::TTempFolder dir_;
};

TEST_F(ReportUi, MissingTemplateShowsOnlyTheMessage)
{
    // The temporary folder holds no RepTessalyAdv.fr3, so each command below must stop at the
    // missing-template message.
    TReportSource s = BallastSource(2, Path("") );
    s.TemplateName = "RepTessalyAdv.fr3";
    const std::vector<std::function<void()>> commands = {
        [&] { PreviewReport(s); }, [&] { PrintReport(s); }, [&] { ExportReportAsText(s); },
        [&] { ExportReportAsPdf(s); }};
    // Each of the four commands is checked on its own. Messages are cleared per command, but the
    // dialog, print-dialog and opened lists are not, so they must stay empty across all four.
    for (const auto& command : commands) {
        platform_.Messages.clear();
        command();
        ASSERT_EQ(platform_.Messages.size(), 1u);
        EXPECT_EQ(platform_.Messages[0].Text, "Unable to find 'RepTessalyAdv.fr3' file.");
        EXPECT_EQ(platform_.Messages[0].Type, TMsgType::Error);
        EXPECT_EQ(platform_.Messages[0].Buttons, TMsgButtons::OK);
        EXPECT_TRUE(platform_.Dialogs.empty());
        EXPECT_TRUE(platform_.PrintDialogs.empty());
        EXPECT_TRUE(platform_.Opened.empty());
        EXPECT_EQ(QApplication::topLevelWidgets().size(), 0);
    }
}

TEST_F(ReportUi, TemplateFaultIsShownInTheEnginesWords)
{
    // The second line of this template names a band 'Detail'. The rfind(..., 0) == 0 test checks
    // only the prefix, so the engine may add more text after the file and line.
    WriteFile(Path("ballast.fr3"), "Report \"x\"\nBand Detail Height 5\n");
    ExportReportAsText(BallastSource(1, Path("")));
    ASSERT_EQ(platform_.Messages.size(), 1u);
    EXPECT_EQ(platform_.Messages[0].Text.rfind("ballast.fr3, line 2: unknown band 'Detail'", 0), 0u);
    EXPECT_TRUE(platform_.Dialogs.empty());
}

TEST_F(ReportUi, TextExportReplacesTheFileAndOpensIt)
{
    const std::string out = Path("report.txt");
    // The old file is longer than the new export, so byte equality below also shows the file was
    // truncated rather than partly overwritten.
    WriteFile(out, "an older export, much longer than the new one\n" + std::string(3000, '-'));
    platform_.FileAnswers = {out};
    platform_.Answers = {TMsgResult::Yes}; // the file exists: the user agrees to replace it
    TReportSource s = BallastSource(3);
    ExportReportAsText(s);
    ASSERT_EQ(platform_.Messages.size(), 1u);
    EXPECT_EQ(platform_.Messages[0].Text, "report.txt already exists.\nDo you want to replace it?");
    ASSERT_EQ(platform_.Dialogs.size(), 1u);
    EXPECT_EQ(platform_.Dialogs[0].Title, "Export to Text");
    EXPECT_EQ(platform_.Dialogs[0].DefaultExt, "txt");
    // The written file must equal the text of a fresh run of the same source, byte for byte.
    EXPECT_EQ(ReadBytes(out), ReportToText(RunReport(s)));
    EXPECT_EQ(platform_.Opened, std::vector<std::string>{out});

    // PDF the same way.
    const std::string pdf = Path("report.pdf");
    platform_.FileAnswers = {pdf};
    // report.pdf does not exist yet, so no replace question is asked and no Yes needs to be
    // queued.
    ExportReportAsPdf(s);
    EXPECT_EQ(platform_.Dialogs.back().Title, "Export to PDF");
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_EQ(platform_.Opened.back(), pdf);
    // The PDF entry is removed so that the count of one further down refers only to the text
    // export.
    platform_.Opened.pop_back();

    // Cancelled: nothing written, nothing opened.
    platform_.FileAnswers = {""};
    // The export is removed before the cancelled export, whose empty file answer stands for a
    // cancelled dialog. Its absence afterwards then shows that nothing was written.
    fs::remove(out);
    ExportReportAsText(s);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(platform_.Opened.size(), 1u);
}

// Print: the print dialog offers every page; on OK the chosen printer gets them all (a
// PDF file stands in for the paper), cancelled nothing is printed.
TEST_F(ReportUi, PrintGoesThroughThePrintDialog)
{
    // Ninety rows must give at least two pages; the page count comes from RunReportWithFonts and
    // is compared with what the print dialog is offered.
    const TReportSource s = BallastSource(90);
    const int pages = static_cast<int>(RunReportWithFonts(s).Pages.size());
    ASSERT_GE(pages, 2);
    const std::string printed = Path("printed.pdf");
    platform_.PrintAnswers = {printed};
    PrintReport(s);
    // The fake records the page count each print dialog was opened with.
    EXPECT_EQ(platform_.PrintDialogs, std::vector<int>{pages});
    EXPECT_EQ(PdfPages(printed), pages);
    EXPECT_TRUE(platform_.Messages.empty());

    fs::remove(printed);
    // An empty answer cancels the print dialog. The dialog is still counted, but nothing may be
    // written.
    platform_.PrintAnswers = {""};
    PrintReport(s);
    EXPECT_EQ(platform_.PrintDialogs.size(), 2u);
    EXPECT_FALSE(fs::exists(printed));

    // The preview's print button goes the same way.
    const std::string fromPreview = Path("from-preview.pdf");
    platform_.PrintAnswers = {fromPreview};
    // PreviewReport runs the preview modally and returns only when it closes. The zero-delay timer
    // fires inside that loop, presses Print and then closes the window. With no modal preview
    // active, nothing happens and the count checks fail.
    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<TfrmReportPreview*>(QApplication::activeModalWidget())) {
            preview->findChild<QAction*>("actPrint")->trigger();
            preview->reject();
        }
    });
    PreviewReport(s);
    EXPECT_EQ(platform_.PrintDialogs.size(), 3u);
    EXPECT_EQ(PdfPages(fromPreview), pages);
    // Once the preview is closed, no top-level window may remain.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 0);
}

// Page setup in the preview: the dialog opens on the report's own paper; a layout chosen
// there lays the report out again on that paper, a cancelled one changes nothing.
TEST_F(ReportUi, PageSetupLaysTheReportOutAgain)
{
    // A4 landscape with 10 mm margins, queued as the answer to the page setup dialog in the
    // landscape case.
    const QPageLayout landscape(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                QPageLayout::Millimeter);
    struct Case {
        bool answer;
        bool landscapeAfter;
    };
    // First the dialog is cancelled, since no answer is queued; then landscape is chosen.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.answer ? "landscape chosen" : "cancelled");
        platform_.PageSetups.clear();
        platform_.PageSetupAnswers.clear();
        if (c.answer)
            platform_.PageSetupAnswers = {landscape};
        int pagesBefore = 0;
        int pagesAfter = 0;
        bool landscapeAfter = false;
        // The page counts are read inside the modal preview, before and after Page Setup, because
        // the preview exists only while it runs.
        QTimer::singleShot(0, [&] {
            if (auto* preview = qobject_cast<TfrmReportPreview*>(QApplication::activeModalWidget())) {
                pagesBefore = static_cast<int>(preview->Report().Pages.size());
                preview->findChild<QAction*>("actPageSetup")->trigger();
                pagesAfter = static_cast<int>(preview->Report().Pages.size());
                landscapeAfter = preview->Report().Landscape;
                preview->reject();
            }
        });
        PreviewReport(BallastSource(90));
        ASSERT_EQ(platform_.PageSetups.size(), 1u);
        // Whatever the answer, the dialog must have opened on the report's own portrait paper.
        EXPECT_EQ(platform_.PageSetups[0].orientation(), QPageLayout::Portrait);
        EXPECT_EQ(landscapeAfter, c.landscapeAfter);
        if (c.answer) {
            EXPECT_GT(pagesAfter, pagesBefore); // fewer rows fit on a landscape page
        } else {
            EXPECT_EQ(pagesAfter, pagesBefore);
        }
        EXPECT_TRUE(platform_.Messages.empty());
    }
}

TEST_F(ReportUi, PreviewOpensAtRealSizeWithItsCommands)
{
    // Runs once with the quick export option and once without; only the first of these may show
    // the actQuickExport action.
    for (bool quick : {true, false}) {
        bool seen = false;
        const std::string out = Path("from-preview.txt");
        fs::remove(out); // a file already there would bring the replace question
        platform_.FileAnswers = {out};
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<TfrmReportPreview*>(QApplication::activeModalWidget());
            ASSERT_NE(preview, nullptr);
            seen = true;
            EXPECT_DOUBLE_EQ(preview->Zoom(), 1.0);
            int pages = static_cast<int>(preview->Report().Pages.size());
            EXPECT_GE(pages, 2);
            // The pages label reads " of N " with the page count, e.g. " of 3 " for three pages.
            EXPECT_EQ(preview->findChild<QLabel*>("lblPages")->text(), QString(" of %1 ").arg(pages));
            for (const char* name : {"actPrint", "actPageSetup", "actZoomIn", "actZoomOut", "actFirstPage",
                                     "actPriorPage", "actNextPage", "actLastPage"})
                EXPECT_NE(preview->findChild<QAction*>(name), nullptr) << name;
            EXPECT_NE(preview->findChild<QToolButton*>("btnExport"), nullptr);
            EXPECT_EQ(preview->findChild<QAction*>("actQuickExport") != nullptr, quick);
            // The preview jumps to the last page and back to the first, and changing the zoom must
            // keep the current page.
            preview->GoToPage(pages);
            EXPECT_EQ(preview->CurrentPage(), pages);
            preview->GoToPage(1);
            EXPECT_EQ(preview->CurrentPage(), 1);
            preview->SetZoom(2.0);
            EXPECT_EQ(preview->CurrentPage(), 1);
            // The text export writes to the queued file answer. It is compared below with a fresh
            // run of the same 90-row source.
            preview->ExportTextCommand();
            preview->reject();
        });
        PreviewReport(BallastSource(90), TReportOptions{quick});
        EXPECT_TRUE(seen);
        EXPECT_TRUE(platform_.Messages.empty());
        EXPECT_EQ(ReadBytes(out), ReportToText(RunReport(BallastSource(90))));
        EXPECT_EQ(QApplication::topLevelWidgets().size(), 0);
    }
}

TEST_F(ReportUi, PdfHasEveryPageAndItsText)
{
    // With 120 rows, finding "No.120 WBT P" in the PDF text shows the final row was drawn.
    TPreparedReport r = RunReportWithFonts(BallastSource(120));
    const std::string pdf = Path("report.pdf");
    // An existing file is replaced without a question; the page count then shows it holds the new
    // PDF.
    WriteFile(pdf, "old");
    SaveReportPdf(r, pdf);
    EXPECT_EQ(PdfPages(pdf), static_cast<int>(r.Pages.size()));
    std::string text = Shell("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    // The footer of the last page, e.g. "Page 3 of 3" for a three-page report.
    const std::string last = "Page " + std::to_string(r.Pages.size()) + " of " + std::to_string(r.Pages.size());
    for (const std::string& expected : {std::string("BALLAST REPORT"), std::string("MV Nordic Star"),
                                        std::string("No.120 WBT P"), std::string("Volume [m3]"), last})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // A folder that does not exist makes SaveReportPdf throw Error.
    EXPECT_THROW(SaveReportPdf(r, Path("no/such/folder/out.pdf")), Error);

    // A landscape template gives landscape pages.
    WriteFile(Path("ballast.fr3"), "Page A4 Landscape\nBand Body Height 5\n  Text 250 0 20 5: far right\n");
    // The rewritten template puts a 20 mm text at x = 250, reaching 270 mm. A4 landscape is 842 x
    // 595 points, which pdfinfo must report.
    const std::string wide = Path("wide.pdf");
    SaveReportPdf(RunReportWithFonts(BallastSource(1, Path(""))), wide);
    EXPECT_NE(Shell("pdfinfo '" + wide + "'").find("842 x 595 pts"), std::string::npos);
    EXPECT_NE(Shell("pdftotext '" + wide + "' -").find("far right"), std::string::npos);

    // Printing draws the same pages (a PDF printer stands in for paper).
    QPrinter printer(QPrinter::HighResolution);
    // PDF output lets the printed pages be counted the same way as an exported PDF.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string printed = Path("printed.pdf");
    printer.setOutputFileName(QString::fromStdString(printed));
    PrintPreparedReport(printer, r);
    EXPECT_EQ(PdfPages(printed), static_cast<int>(r.Pages.size()));
}

// The renderer clips a text to its box: every fixed caption of the shipped templates (a
// column header, a label) must fit its box whole in the font it is printed in.
TEST(ShippedTemplates, EveryCaptionFitsItsBox)
{
    // The measured width is compared with the box width W in millimetres, as the failure message
    // shows.
    const TTextMeasure measure = QtTextMeasure();
    int captions = 0;
    for (const auto& entry : fs::directory_iterator(ORVANEL_TEMPLATES)) {
        if (entry.path().extension() != ".fr3")
            continue;
        const std::string name = entry.path().filename().string();
        const TReportTemplate tmpl = LoadReportTemplate(entry.path().string());
        for (const TReportBand& band : tmpl.Bands)
            for (const TReportItem& item : band.Items) {
                // Only text items are measured, and items marked Grow are skipped.
                if (item.Kind != TReportItem::TKind::Text || item.Grow)
                    continue;
                std::string text;
                bool fixed = true;
                // A text counts as fixed only when every field is a literal; one data field skips
                // it. The literal parts are joined into one caption.
                for (const TReportField& f : item.Content) {
                    fixed = fixed && f.Kind == TReportField::TKind::Literal;
                    text += f.Text;
                }
                if (!fixed)
                    continue;
                std::istringstream lines(text);
                // Each line of a multi-line caption is measured and counted on its own.
                for (std::string line; std::getline(lines, line);) {
                    ++captions;
                    EXPECT_LE(measure(line, item.Font), item.W + 1e-6)
                        << name << ", line " << item.SourceLine << ": \"" << line << "\" in " << item.W << " mm";
                }
            }
    }
    // More than 100 captions shows the template files were found and parsed. An empty folder would
    // otherwise pass without checking anything.
    EXPECT_GT(captions, 100); // the five templates were read
}

} // namespace
