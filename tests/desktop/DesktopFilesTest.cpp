// The desktop knows the suite's documents by extension; each type has its own icon and its
// program as handler. XDG_DATA_DIRS points at a copy of desktop/orvanel.xml before the
// system's database. (Recognition by content is checked with the desktop's own tools in
// MimeTypes.sh: Qt's database lets a file's XML declaration outweigh the root element.)

#include <QFile>
#include <QMimeDatabase>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

namespace {

const QString kSource = ORVANEL_SOURCE_DIR;
const QString kData = ORVANEL_TEST_DATA;

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The keys of a desktop entry file (one group, "key=value" lines).
QMap<QString, QString> DesktopEntry(const QString& path)
{
    QMap<QString, QString> keys;
    for (const QByteArray& line : Bytes(path).split('\n')) {
        qsizetype eq = line.indexOf('=');
        if (eq > 0)
            keys.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return keys;
}

struct TDocumentType {
    const char* Program;
    const char* Mime;
    const char* Extension;
    const char* Sample; // a real document of the type, below tests/data
};

const TDocumentType kTypes[] = {
    {"kelvara", "application/x-kelvara-survey", "kvx", "/kelvara/WorkedExample.kvx"},
    {"marovin", "application/x-marovin-route", "mvx", "/marovin/route.mvx"},
    {"tessaly", "application/x-tessaly-lashing", "tyx", "/tessaly/new-advanced.tyx"},
};

TEST(DesktopFiles, DocumentTypesByExtension)
{
    QMimeDatabase db;
    for (const TDocumentType& t : kTypes) {
        SCOPED_TRACE(t.Mime);
        QByteArray content = Bytes(kData + t.Sample);
        ASSERT_FALSE(content.isEmpty());
        QMimeType byName = db.mimeTypeForFile(QString("Cargo.") + t.Extension, QMimeDatabase::MatchExtension);
        EXPECT_EQ(byName.name().toStdString(), t.Mime);
        EXPECT_TRUE(byName.inherits("application/xml"));
        EXPECT_EQ(byName.iconName(), QString(t.Mime).replace("/", "-"));
        EXPECT_TRUE(QFile::exists(kSource + "/desktop/icons/" + byName.iconName() + ".svg"));
        // The root element alone, as a document without its declaration starts.
        EXPECT_EQ(db.mimeTypeForData(content.mid(content.indexOf("<", 1))).name().toStdString(), t.Mime);
    }
}

TEST(DesktopFiles, EachProgramHandlesItsOwnType)
{
    for (const TDocumentType& t : kTypes) {
        SCOPED_TRACE(t.Program);
        QMap<QString, QString> entry = DesktopEntry(kSource + "/desktop/orvanel-" + t.Program + ".desktop");
        EXPECT_EQ(entry.value("Exec").toStdString(), std::string(t.Program) + " %f");
        EXPECT_EQ(entry.value("Icon").toStdString(), std::string("orvanel-") + t.Program);
        EXPECT_EQ(entry.value("MimeType").toStdString(), std::string(t.Mime) + ";");
        EXPECT_TRUE(QFile::exists(kSource + "/shell/ui/icons/" + t.Program + ".svg"));
    }
}

} // namespace
