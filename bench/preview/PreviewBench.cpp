// The preview pane while a person holds an arrow key down: the selection moves through 5,000
// files of mixed kinds (text, logs, pictures, photos, pages, PDF documents, archives, office
// documents, songs, programs, binary files), one every 20 ms, on the offscreen platform.
//
// Measured: how long the interface thread is kept busy between two ticks of a 5 ms heartbeat
// (its own processor time between the ticks: the work that keeps it from its events, whatever
// the machine's load), the wall-clock gaps between the ticks beyond their period (which a
// loaded machine lengthens by not running the thread at all), the time spent in each
// ShowFile call, and the resident memory over the run. Targets: the interface thread never
// busy for more than 50 ms at a time, memory flat after the first thousand files.
//
//     preview_bench [FILES] [INTERVAL_MS]      (defaults 5000 and 20)
#include <zlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "core/Language.h"
#include "preview/PreviewPane.h"

namespace {

using Bytes = std::string;

// Reads the whole file into a byte string, binary and unchanged; a file that cannot be opened
// gives an empty string.
Bytes ReadAll(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes v little-endian, low byte first, keeping only its low 16 bits.
void Put16(Bytes& out, unsigned v) { out += char(v & 255); out += char((v >> 8) & 255); }
// Writes v as 32 bits, its low half first, so the four bytes come out little-endian.
void Put32(Bytes& out, unsigned long v) { Put16(out, v & 0xFFFF); Put16(out, (v >> 16) & 0xFFFF); }

// A zip archive of stored entries.
Bytes StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    // out collects each entry's local header, name and content in order, while directory collects
    // the matching central records, which go after all the contents.
    Bytes out, directory;
    for (const auto& [name, content] : entries) {
        // The checksum comes from zlib's crc32 over the content, starting from 0, and goes into
        // both headers of the entry.
        const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
        // The entry's local header starts where out ends now; the central record keeps this offset
        // so a reader can find the entry.
        const unsigned long offset = out.size();
        // One pass writes the fields the two records share, first into the local header and then
        // into the central record, so both always agree.
        for (Bytes* part : {&out, &directory}) {
            const bool central = part == &directory;
            Put32(*part, central ? 0x02014b50 : 0x04034b50);
            // Only the central record has this leading extra field, so its later fields sit two
            // bytes further on.
            if (central) Put16(*part, 20);
            Put16(*part, 20); Put16(*part, 0); Put16(*part, 0); Put16(*part, 0); Put16(*part, 0x21);
            // The size goes in twice, as the packed and the unpacked size, because entries are
            // stored without compression.
            Put32(*part, crc); Put32(*part, content.size()); Put32(*part, content.size());
            Put16(*part, name.size()); Put16(*part, 0);
            // The central record's tail ends with the local header's offset recorded above.
            if (central) { Put16(*part, 0); Put16(*part, 0); Put16(*part, 0); Put32(*part, 0); Put32(*part, offset); }
            *part += name;
        }
        // The content follows the local header and the name directly.
        out += content;
    }
    // The directory starts right after the last content; the end record gives its offset, its size
    // and the entry count, written twice.
    const unsigned long directoryOffset = out.size();
    out += directory;
    Put32(out, 0x06054b50); Put16(out, 0); Put16(out, 0); Put16(out, entries.size()); Put16(out, entries.size());
    Put32(out, directory.size()); Put32(out, directoryOffset); Put16(out, 0);
    return out;
}

// One file of every kind, as bytes.
std::vector<std::pair<std::string, Bytes>> Templates(const QString& scratch) {
    // Each pair is an extension and the bytes of one file of that kind; main gives file i the kind
    // at index i modulo the number of kinds.
    std::vector<std::pair<std::string, Bytes>> kinds;
    kinds.emplace_back("txt", "A short note.\nWith two lines.\n");
    std::string log;
    while (log.size() < 60000) log += "2024-03-01 12:00:00 INFO worker 7 finished job 1234 in 12 ms\n";
    kinds.emplace_back("log", log);

    // The pixel pattern mixes x, y and x^y, so the PNG and JPEG encoders get varied content rather
    // than a flat colour.
    QImage picture(2400, 1800, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    // QImage only encodes to a file here, so each picture is saved in the scratch folder and read
    // back as bytes.
    picture.save(scratch + "/t.png", "PNG");
    kinds.emplace_back("png", ReadAll(scratch + "/t.png"));
    // The photo is the picture scaled up to 4000 by 3000 and saved as JPEG at quality 85.
    QImage photo = picture.scaled(4000, 3000);
    photo.save(scratch + "/t.jpg", "JPEG", 85);
    kinds.emplace_back("jpg", ReadAll(scratch + "/t.jpg"));

    std::string page = "<html><head><script>document.write('x')</script></head><body>";
    for (int i = 0; i < 200; ++i) page += "<p>Paragraph " + std::to_string(i) + " <img src=\"http://example.invalid/a.png\"></p>";
    kinds.emplace_back("html", page + "</body></html>");

    {
        // The block scope matters: the painter is destroyed before the writer, which ends the
        // painting and finishes the PDF on disk before ReadAll reads it.
        QPdfWriter writer(scratch + "/t.pdf");
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.drawText(QPoint(300, 300), QStringLiteral("A document"));
        writer.newPage();
        painter.drawText(QPoint(300, 300), QStringLiteral("Page two"));
    }
    kinds.emplace_back("pdf", ReadAll(scratch + "/t.pdf"));

    // 300 small entries under one folder make the archive listing long.
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 300; ++i) entries.emplace_back("folder/file" + std::to_string(i) + ".txt", "content " + std::to_string(i));
    kinds.emplace_back("zip", StoredZip(entries));
    // The office document is also a stored zip, with a content types entry and core properties
    // that give a title and a creator.
    kinds.emplace_back("docx", StoredZip({{"[Content_Types].xml", "<Types/>"},
                                          {"docProps/core.xml",
                                           "<cp:coreProperties xmlns:cp=\"c\" xmlns:dc=\"d\"><dc:title>A letter</dc:title>"
                                           "<dc:creator>Ann</dc:creator></cp:coreProperties>"}}));
    std::string song;
    // Forty copies of a four-byte header followed by 413 zero bytes, with a tag block appended
    // after the frames.
    for (int frame = 0; frame < 40; ++frame) song += std::string("\xFF\xFB\x90\x64", 4) + std::string(413, '\0');
    std::string tag = "TAG" + std::string("A song").append(27, '\0') + std::string("A band").append(24, '\0') +
                      std::string(30, '\0') + "2024" + std::string(30, '\0') + "\x11";
    kinds.emplace_back("mp3", song + tag);
    // Two leading characters and 4094 filler bytes make a 4096-byte file.
    kinds.emplace_back("exe", "MZ" + std::string(4094, '\x01'));
    std::string binary(100000, '\0');
    // Each byte is i times 7919 modulo 251, so the content does not repeat in short runs; byte 1,
    // for example, is 138.
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7919 % 251);
    kinds.emplace_back("bin", binary);
    kinds.emplace_back("conf", "key = value\nother = 1\n");
    return kinds;
}

// The second number in statm is the resident page count; multiplying by the page size in kilobytes
// converts it, so 4096-byte pages count 4 KB each.
long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Processor time used by the calling thread alone, in milliseconds, so time spent waiting or
// descheduled does not count.
double ThreadMilliseconds() {
    struct timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The vector is taken by value, so sorting leaves the caller's order alone. The index is share
// times the count, capped at the last element: 200 values at 0.99 give index 198, 100 values at
// 0.5 give index 50, and empty input gives 0.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

}  // namespace

// The last argument 0 keeps a platform already set in the environment.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SetLanguage("en_US");
    // A non-numeric or non-positive argument becomes 1, so there is always at least one file and
    // the timer interval is never zero.
    const int fileCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int interval = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    // Every view in play: PDF and HTML previews on.
    GlobalSettings().PutLong("preview.hide.pdf", 0);
    GlobalSettings().PutLong("preview.hide.htm", 0);

    QTemporaryDir folder;
    const auto kinds = Templates(folder.path());
    std::vector<std::string> files;
    for (int i = 0; i < fileCount; ++i) {
        // Files cycle through the kinds in order; with the twelve kinds of Templates, file 13 is
        // file13.log.
        const auto& [extension, bytes] = kinds[static_cast<std::size_t>(i) % kinds.size()];
        const std::string path = folder.path().toStdString() + "/file" + std::to_string(i) + "." + extension;
        std::ofstream(path, std::ios::binary) << bytes;
        files.push_back(path);
    }
    std::printf("%d files of %zu kinds written; one every %d ms\n", fileCount, kinds.size(), interval);

    QWidget window;
    window.resize(600, 700);
    // Without a pane there is nothing to measure, so the run ends with status 1.
    std::unique_ptr<IPreviewPane> pane = CreatePreviewPane(&window);
    if (!pane) return 1;
    pane->Widget()->resize(600, 700);
    window.show();

    // calls and callsCpu hold one wall-clock and one thread-time duration per ShowFile; memory
    // holds one resident sample per 100 files.
    std::vector<double> calls;
    std::vector<double> callsCpu;
    std::vector<long> memory;
    std::size_t next = 0;
    // The longest busy time seen while each kind of file was the last one selected.
    std::vector<double> busyByKind(kinds.size(), 0.0);
    // The same for the wall-clock gaps: a wait (a lock, a device) shows here and not above.
    std::vector<double> gapByKind(kinds.size(), 0.0);
    // The heartbeat: a blocked interface thread delays its ticks.
    std::vector<double> gaps;
    std::vector<double> busy;
    QElapsedTimer beat;
    // The thread's processor time at the last tick; each tick records the difference as that
    // interval's busy time.
    double beatCpu = ThreadMilliseconds();
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        // Time beyond the 5 ms period, floored at zero: a tick 7.3 ms after the last one records
        // 2.3 ms, and an early tick at 4.8 ms records 0.
        gaps.push_back(std::max(0.0, beat.nsecsElapsed() / 1e6 - 5.0));
        beat.restart();
        const double cpu = ThreadMilliseconds();
        busy.push_back(cpu - beatCpu);
        beatCpu = cpu;
        // Ticks are charged to the kind of the file shown last, files[next - 1], whose kind is
        // (next - 1) modulo the kind count; ticks before the first file are charged to no kind.
        if (next > 0) {
            double& worst = busyByKind[(next - 1) % kinds.size()];
            worst = std::max(worst, busy.back());
            double& longest = gapByKind[(next - 1) % kinds.size()];
            longest = std::max(longest, gaps.back());
        }
    });

    QTimer selection;
    selection.setTimerType(Qt::PreciseTimer);
    selection.setInterval(interval);
    QObject::connect(&selection, &QTimer::timeout, [&] {
        // When every file has been shown, both timers stop and the loop quits 1.5 s later, so work
        // the last file started can still finish before exec returns.
        if (next >= files.size()) {
            selection.stop();
            heartbeat.stop();
            QTimer::singleShot(1500, &app, &QApplication::quit);  // the last file settles
            return;
        }
        QElapsedTimer call;
        call.start();
        const double callCpu = ThreadMilliseconds();
        pane->ShowFile(files[next]);
        calls.push_back(call.nsecsElapsed() / 1e6);
        callsCpu.push_back(ThreadMilliseconds() - callCpu);
        // The sample is taken when next is 0, 100, 200 and so on, so sample index 10 is the one at
        // file 1000.
        if (next % 100 == 0) memory.push_back(ResidentKilobytes());
        ++next;
    });
    const long before = ResidentKilobytes();
    // The gap clock starts just before the heartbeat, so the first gap is measured from the start
    // of the run.
    beat.start();
    heartbeat.start();
    selection.start();
    app.exec();

    const double worstGap = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    const double worstBusy = busy.empty() ? 0 : *std::max_element(busy.begin(), busy.end());
    const long peak = memory.empty() ? before : *std::max_element(memory.begin(), memory.end());
    // Sample 10 stands for the state after 1000 files; shorter runs use their last sample instead,
    // and runs without samples use index 0, which is guarded again on the next line.
    const std::size_t firstThousand = std::min<std::size_t>(10, memory.size() ? memory.size() - 1 : 0);
    const long afterThousand = memory.empty() ? before : memory[firstThousand];
    const long last = memory.empty() ? before : memory.back();
    std::printf("interface thread busy between heartbeats: longest %.1f ms, 99th percentile %.2f ms\n", worstBusy,
                Percentile(busy, 0.99));
    std::printf("longest busy time by the kind selected last:");
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) std::printf(" %s %.1f", kinds[kind].first.c_str(), busyByKind[kind]);
    std::printf(" (ms)\n");
    std::printf("longest heartbeat gap by the kind selected last:");
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) std::printf(" %s %.1f", kinds[kind].first.c_str(), gapByKind[kind]);
    std::printf(" (ms)\n");
    std::printf("heartbeat gaps (wall clock, machine load included): longest %.1f ms, 99th percentile %.1f ms, median %.2f ms (%zu heartbeats)\n",
                worstGap, Percentile(gaps, 0.99), Percentile(gaps, 0.5), gaps.size());
    std::printf("ShowFile: longest %.1f ms of the thread's time (%.1f ms wall clock), median %.2f ms\n",
                callsCpu.empty() ? 0 : *std::max_element(callsCpu.begin(), callsCpu.end()),
                calls.empty() ? 0 : *std::max_element(calls.begin(), calls.end()), Percentile(callsCpu, 0.5));
    std::printf("memory: %ld MB before, %ld MB after 1000 files, %ld MB at the end, peak %ld MB\n", before / 1024,
                afterThousand / 1024, last / 1024, peak / 1024);
    std::printf("%s: the interface thread never busy above 50 ms\n", worstBusy <= 50 ? "met" : "NOT MET");
    // Readings are in kilobytes, so 64 * 1024 is the 64 MB allowed between file 1000 and the end.
    std::printf("%s: memory flat after 1000 files (within 64 MB)\n", last - afterThousand <= 64 * 1024 ? "met" : "NOT MET");
    pane.reset();
    return 0;
}
