// Build tool: draws the command icons (SVG) at the sizes windows show them and writes them
// as pixel tables into a source file, so that starting a program draws no SVG: the
// toolbar's icons are copied, not parsed and rendered, and Qt's SVG support is loaded only
// for a size not in the table.
//
// Usage: orvanel_render_icons <output.cpp> <resource prefix> <file.svg>...
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// The sizes of the small and large icons of menus and tool bars, and of the small ones on
// a screen of twice the density.
constexpr int kSizes[] = {16, 24, 32};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output.cpp> <resource prefix> <file.svg>...\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QByteArray out;
    out += "// Generated at build time by orvanel_render_icons from the command icons; not edited by hand.\n";
    out += "#include \"shell/ui/RenderedIcons.h\"\n\nnamespace shell {\n\nnamespace {\n\n";
    QByteArray table;
    int count = 0;
    for (int i = 3; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer renderer(file);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "%s: not a valid SVG file\n", argv[i]);
            return 1;
        }
        const QByteArray resource = QByteArray(argv[2]) + QFileInfo(file).fileName().toUtf8();
        for (int size : kSizes) {
            // Drawn exactly as SvgIcon draws an icon itself.
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            out += "const uint32_t kPixels" + QByteArray::number(count) + "[] = {";
            for (int y = 0; y < size; ++y) {
                const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
                for (int x = 0; x < size; ++x)
                    out += (x + y == 0 ? "" : ",") + QByteArray("0x") + QByteArray::number(line[x], 16);
                out += "\n";
            }
            out += "};\n";
            table += "    {\"" + resource + "\", " + QByteArray::number(size) + ", kPixels" +
                     QByteArray::number(count) + "},\n";
            ++count;
        }
    }
    out += "\n} // namespace\n\nconst TRenderedIcon kRenderedIcons[] = {\n" + table + "};\n";
    out += "const size_t kRenderedIconCount = " + QByteArray::number(count) + ";\n\n} // namespace shell\n";
    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly) || output.write(out) != out.size()) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}
