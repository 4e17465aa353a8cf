/*
 * Covers FLV from single tags up to indexed files. The first tests encode tags in memory, compare
 * the bytes and feed them to FlvReader. The file tests write real files with FlvWriter into a
 * temporary directory and open them with FlvFile, which indexes the tags and answers seeks. A
 * writer is closed before its file is opened for reading, so that the data is complete on disk.
 */
#include "platform/rtmp/flv/FlvFile.h"
#include "platform/rtmp/flv/FlvReader.h"
#include "platform/rtmp/flv/FlvWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::rtmp;

namespace {

FlvTag video(quint32 ts, bool key, int size = 20) {
    QByteArray data(size, 'v');
    data[0] = char(key ? 0x12 : 0x22); // H.263 key / inter
    return FlvTag{FlvTag::Video, ts, data};
}
// The size is given and the literal is split, because "abc" are hex digits and would otherwise be
// taken into the \x escape.
FlvTag audio(quint32 ts) {
    return FlvTag{FlvTag::Audio, ts,
                  QByteArray("\x52"
                             "abc",
                             4)};
}

QByteArray fileBytes(const QList<FlvTag>& tags) {
    QByteArray out = flv::encodeFileHeader(true, true);
    for (const auto& t : tags)
        out += flv::encodeTag(t);
    return out;
}

} // namespace

TEST(Flv, TagLayoutCarriesTheExtendedTimestampByte) {
    const QByteArray bytes = flv::encodeTag(FlvTag{FlvTag::Audio, 0x12345678, QByteArray("\xAF\x01", 2)});
    // type, size 2, timestamp low 24 bits, extended byte = high 8 bits, stream id 0, body, prev size 13
    EXPECT_EQ(bytes.toHex(' '), QByteArray("08 00 00 02 34 56 78 12 00 00 00 af 01 00 00 00 0d"));
    // The flag byte 04 stands for audio only. After the nine header bytes come four zero bytes,
    // the size of the tag before the first one.
    EXPECT_EQ(flv::encodeFileHeader(true, false).toHex(' '),
              QByteArray("46 4c 56 01 04 00 00 00 09 00 00 00 00"));
}

TEST(Flv, ReaderTakesAStreamFedByteByByte) {
    // The audio time 0x01000010 does not fit in 24 bits, so it survives only if the reader puts
    // the extended byte back on top.
    const QList<FlvTag> tags = {FlvTag{FlvTag::Script, 0, "meta"}, video(0, true), audio(0x01000010),
                                video(40, false)};
    const QByteArray bytes = fileBytes(tags);
    FlvReader reader;
    for (char c : bytes)
        ASSERT_TRUE(reader.feed(QByteArray(1, c)));
    QList<FlvTag> got;
    while (auto t = reader.takeTag())
        got.append(*t);
    EXPECT_EQ(got, tags);
    EXPECT_TRUE(reader.hasAudio());
    EXPECT_TRUE(reader.hasVideo());
    // Nothing may be left over, which means that the size field after the last tag was consumed as
    // well.
    EXPECT_EQ(reader.pendingBytes(), 0);
}

TEST(Flv, ReaderRejectsMalformedStreams) {
    struct Case {
        const char* what;
        QByteArray bytes;
        quint32 limit;
    };
    QByteArray encrypted = fileBytes({audio(0)});
    // Offset 13 is the type byte of the first tag: nine bytes of header plus the four-byte size in
    // front of it. An audio type of 0x08 with bit 0x20 set gives 0x28.
    encrypted[13] = char(0x28); // filter bit on an audio tag
    const Case cases[] = {
        {"wrong signature", QByteArray("FLX\x01\x05\x00\x00\x00\x09", 9), FlvReader::kDefaultMaxTagSize},
        {"header size below 9", QByteArray("FLV\x01\x05\x00\x00\x00\x02", 9), FlvReader::kDefaultMaxTagSize},
        {"tag over the limit", fileBytes({video(0, true, 1000)}), 999},
        {"encrypted tag", encrypted, FlvReader::kDefaultMaxTagSize},
    };
    for (const Case& c : cases) {
        FlvReader reader(c.limit);
        EXPECT_FALSE(reader.feed(c.bytes)) << c.what;
        EXPECT_TRUE(reader.hasError()) << c.what;
        EXPECT_FALSE(reader.errorString().isEmpty()) << c.what;
        // An error is final: the reader refuses further input whatever it holds.
        EXPECT_FALSE(reader.feed("more")) << c.what;
    }
}

class FlvFileTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QList<FlvTag>& tags) {
        const QString path = dir.filePath(name);
        FlvWriter w;
        EXPECT_TRUE(w.open(path, FlvWriter::Mode::Overwrite));
        for (const auto& t : tags)
            EXPECT_TRUE(w.write(t));
        w.close();
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(FlvFileTest, IndexesAndSeeksToTheKeyFrameAtOrBefore) {
    QList<FlvTag> tags = {FlvTag{FlvTag::Script, 0, QByteArray("\x02\x00\x0aonMetaData", 13)},
                          FlvTag{FlvTag::Video, 0,
                                 QByteArray("\x17\x00\x00\x00\x00"
                                            "cfg",
                                            8)},
                          FlvTag{FlvTag::Audio, 0, QByteArray("\xAF\x00\x12\x10", 4)}};
    // Audio is written before video at each step, and key frames fall on 0, 1000, 2000 and 3000.
    // The seek checks below rely on both.
    for (quint32 t = 0; t <= 3000; t += 100) {
        tags.append(audio(t));
        tags.append(video(t, t % 1000 == 0));
    }
    const QString path = write("a.flv", tags);
    FlvFile f;
    ASSERT_TRUE(f.open(path)) << f.errorString().toStdString();
    EXPECT_EQ(f.duration(), 3000u);
    EXPECT_TRUE(f.hasAudio() && f.hasVideo());
    ASSERT_TRUE(f.metadata() && f.videoConfig() && f.audioConfig());
    EXPECT_EQ(f.videoConfig()->data, tags[1].data);

    struct Case {
        quint32 ask, at;
    } cases[] = {{0, 0}, {999, 0}, {1000, 1000}, {2500, 2000}, {9000, 3000}};
    // A seek goes back to the last key frame not after the time asked for: 999 gives 0 and 2500
    // gives 2000. A time past the end, 9000, gives the last key frame at 3000.
    for (const Case& c : cases) {
        EXPECT_EQ(f.seek(c.ask), c.at) << c.ask;
        auto first = f.next();
        while (first && first->isSequenceHeader()) // the configurations at time 0 come along
            first = f.next();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->timestamp, c.at) << c.ask;
        // The audio frame written together with the key frame comes along.
        EXPECT_EQ(first->type, quint8(FlvTag::Audio)) << c.ask;
        auto second = f.next();
        ASSERT_TRUE(second);
        EXPECT_TRUE(second->isVideoKeyFrame()) << c.ask;
    }
}

TEST_F(FlvFileTest, TruncatedLastTagIsLeftOutAndGarbageIsRefused) {
    const QString path = write("t.flv", {audio(0), audio(20), audio(40)});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Six bytes take away the four-byte size field at the end and the last two bytes of the third
    // tag's body, so only the tags at 0 and 20 are whole.
    file.resize(file.size() - 6);
    file.close();
    FlvFile f;
    ASSERT_TRUE(f.open(path));
    EXPECT_EQ(f.tagCount(), 2);
    EXPECT_EQ(f.duration(), 20u);
    // Audio only: any audio frame is a seek point.
    EXPECT_EQ(f.seek(25), 20u);

    QFile junk(dir.filePath("junk.flv"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a video at all");
    junk.close();
    // The same object was open on a good file before, so a refused open must also set the error on
    // a reused FlvFile.
    EXPECT_FALSE(f.open(junk.fileName()));
    EXPECT_FALSE(f.errorString().isEmpty());
    EXPECT_FALSE(f.open(dir.filePath("missing.flv")));
}

TEST_F(FlvFileTest, AppendContinuesAfterTheLastTimestamp) {
    const QString path = write("r.flv", {audio(0), audio(500)});
    FlvWriter w;
    ASSERT_TRUE(w.open(path, FlvWriter::Mode::Append));
    // The last tag is at 500, so new tags start one millisecond later and no time is used twice.
    // The offset is added to each written time: 0 becomes 501 and 100 becomes 601.
    EXPECT_EQ(w.timestampOffset(), 501u);
    w.write(audio(0));
    w.write(audio(100));
    w.close();
    FlvFile f;
    ASSERT_TRUE(f.open(path));
    ASSERT_EQ(f.tagCount(), 4);
    EXPECT_EQ(f.index()[2].timestamp, 501u);
    EXPECT_EQ(f.index()[3].timestamp, 601u);

    // Append to a missing file starts one.
    FlvWriter fresh;
    ASSERT_TRUE(fresh.open(dir.filePath("new.flv"), FlvWriter::Mode::Append));
    // With no earlier tag there is nothing to continue from, so times are written as given.
    EXPECT_EQ(fresh.timestampOffset(), 0u);
}
