/*
 * Writes the sample files the preview tests open, each built just far enough for a view to read
 * what the tests check. Qt draws the pictures and the PDF, and Exiv2 adds EXIF tags to a JPEG. The
 * other files are assembled byte by byte, some with the shared fixture builders for ZIP, ID3,
 * property sets, compound files and version resources. Settle pumps the event loop so that a
 * host's background loads, and any loads they set off, finish before a test looks at the result.
 */
#include "PreviewFixtures.h"

#include <exiv2/exiv2.hpp>
#include <zlib.h>

#include <QCoreApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>

#include "Fixtures.h"
#include "preview/DCView.h"

void WritePngPicture(const std::string& path, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Red grows with x and green with y. Since x < width, x * 255 / width stays below 255; for
        // a width of 3000 the last column gets 254.
        for (int x = 0; x < width; ++x) line[x] = qRgb(x * 255 / width, y * 255 / height, 128);
    }
    // Throwing makes a test fail while it sets up, instead of later on a missing file.
    if (!picture.save(QString::fromStdString(path), "PNG")) throw std::runtime_error("cannot write " + path);
}

void WritePngHeader(const std::string& path, unsigned width, unsigned height) {
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Each chunk is written as a 4-byte big-endian length of the data alone, then the type, the
    // data, and a CRC-32. The CRC covers type and data together, which is why both are first
    // joined into typed.
    auto chunk = [&out](const char* type, const Bytes& data) {
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(data.size() >> shift));
        out.insert(out.end(), typed.begin(), typed.end());
        const uLong crc = crc32(0, typed.data(), static_cast<uInt>(typed.size()));
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(crc >> shift));
    };
    Bytes header;
    for (unsigned value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<std::uint8_t>(value >> shift));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    chunk("IHDR", header);
    // The data chunk holds far fewer bytes than width x height pixels need.
    const Bytes fewRows = {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01};  // zlib of one zero byte
    chunk("IDAT", fewRows);
    chunk("IEND", {});
    WriteFile(path, out);
}

void WriteTaggedJpeg(const std::string& path, int width, int height, const std::string& make, const std::string& model) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    if (!picture.save(QString::fromStdString(path), "JPEG")) throw std::runtime_error("cannot write " + path);
    // Qt writes the JPEG first. Exiv2 then reopens it, reads the metadata already there, sets the
    // three tags and writes the file back.
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Make"] = make;
    exif["Exif.Image.Model"] = model;
    exif["Exif.Image.Software"] = std::string("Folvane tests");
    image->writeMetadata();
}

void WritePdfDocument(const std::string& path, const std::string& title) {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setTitle(QString::fromStdString(title));
    writer.setCreator(QStringLiteral("Folvane tests"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // The box covers only the page's top left part: the PDF test finds black near that corner and
    // white near the top right.
    painter.fillRect(QRect(0, 0, 2000, 2000), Qt::black);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
    painter.drawText(QPoint(200, 3000), QStringLiteral("The first page"));
    // The text is drawn again after newPage, so the page count read back is 2.
    writer.newPage();
    painter.drawText(QPoint(200, 3000), QStringLiteral("The second page"));
    // Ending the painter finishes the PDF file.
    painter.end();
}

void WriteTaggedMp3(const std::string& path, const std::string& title, const std::string& artist) {
    Bytes song;
    // MPEG-1 layer III frames, 128 kbit/s, 44.1 kHz: a header and 413 bytes of silence each.
    for (int frame = 0; frame < 40; ++frame) {
        // Each of the 40 frames gets the same header, followed by its run of zero bytes.
        for (std::uint8_t byte : {0xFF, 0xFB, 0x90, 0x64}) song.push_back(byte);
        song.insert(song.end(), 413, 0);
    }
    Id3Fields fields;
    fields.title = title;
    fields.artist = artist;
    fields.album = "Tests";
    fields.year = "2024";
    fields.genre = 17;
    const Bytes tag = BuildId3v1(fields);
    // The ID3 version 1 tag goes after the last frame, at the end of the file.
    song.insert(song.end(), tag.begin(), tag.end());
    WriteFile(path, song);
}

void WriteDocx(const std::string& path, const std::string& title, const std::string& author) {
    const std::string core =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" +
        title + "</dc:title><dc:creator>" + author + "</dc:creator><cp:revision>3</cp:revision></cp:coreProperties>";
    const std::string app =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Properties><Application>Folvane Writer</Application>"
        "<Pages>2</Pages></Properties>";
    // app.xml supplies the application name, which the document test expects as a row of its own.
    WriteZip(path, {{"[Content_Types].xml", "<Types/>"}, {"docProps/core.xml", core}, {"docProps/app.xml", app}});
}

void WriteWordFile(const std::string& path, const std::string& author, const std::string& title) {
    const Bytes summary = BuildPropertySetStream(
        {{"F29F85E0-4FF9-1068-AB91-08002B27B3D9", {PropCodePage(1252), PropString(4, author), PropString(2, title)}}});
    // The WordDocument stream is filler; only the summary stream carries what the tests read.
    WriteFile(path, BuildCompoundFile({{u"WordDocument", Bytes(600, 0x11)}, {u"\x05SummaryInformation", summary}}));
}

void WriteProgram(const std::string& path, const std::u16string& product, const std::u16string& version) {
    // The table's key names the same language and code page pair that is given to
    // BuildVersionInfo.
    const VersionTable table = {u"040904b0", {{u"ProductName", product}, {u"FileVersion", version}, {u"CompanyName", u"Marlith"}}};
    WriteFile(path, BuildPeWithVersion(BuildVersionInfo({table}, {{0x0409, 0x04B0}})));
}

void Settle(DCView& host) {
    // A result may start another load (a view that declines hands the file to the text
    // view), so a few rounds.
    for (int round = 0; round < 4; ++round) {
        host.WaitForViews();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
