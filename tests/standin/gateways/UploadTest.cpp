// The upload address: multipart POSTs as the asset service sends them, and what goes wrong.
#include "GatewayFixture.h"

#include <QHttpMultiPart>

using namespace standin::gateways;
using namespace standin::gateways::testing;

namespace {

struct Part {
    QByteArray name;
    std::optional<QByteArray> fileName;
    QByteArray body;
};

const QByteArray kBoundary = "----halvexBoundary7MA4YWxkTrZu0gW";
const QByteArray kFormType = "multipart/form-data; boundary=" + kBoundary;

QByteArray form(const QList<Part>& parts) {
    QByteArray out;
    for (const Part& p : parts) {
        out += "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + p.name + '"';
        if (p.fileName)
            out += "; filename=\"" + *p.fileName + "\"\r\nContent-Type: application/octet-stream";
        out += "\r\n\r\n" + p.body + "\r\n";
    }
    return out + "--" + kBoundary + "--\r\n";
}

class UploadTest : public GatewayTest {
protected:
    HttpResult upload(const QList<Part>& parts) { return post(services.uploadUrl(), kFormType, form(parts)); }
};

} // namespace

TEST_F(UploadTest, StoresFilesAndVideosOfTheTicketsRoom) {
    // As a Qt client builds it.
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart ticket;
    ticket.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"ticket\"");
    ticket.setBody("lobby");
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   "form-data; name=\"Filedata\"; filename=\"agenda.pdf\"");
    file.setHeader(QNetworkRequest::ContentTypeHeader, "application/pdf");
    file.setBody(QByteArray("%PDF-1.4\r\n--not a boundary\r\n", 30));
    multi->append(ticket);
    multi->append(file);
    QNetworkReply* reply = network.post(QNetworkRequest(services.uploadUrl()), multi);
    multi->setParent(reply);
    const HttpResult qt = finish(reply);
    EXPECT_EQ(qt.status, 200) << qt.body.toStdString();

    // A video goes to the videos, by its ending.
    EXPECT_EQ(
        upload({{"Filename", {}, "talk.flv"}, {"ticket", {}, "lobby"}, {"Filedata", "talk.flv", "FLV\x01"}})
            .status,
        200);

    const RoomAssets* room = services.assets().room("lobby");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->files.size(), 1);
    EXPECT_EQ(room->files[0].fileName, "agenda.pdf");
    EXPECT_EQ(room->files[0].contentType, "application/pdf");
    EXPECT_EQ(room->files[0].bytes, QByteArray("%PDF-1.4\r\n--not a boundary\r\n", 30));
    ASSERT_EQ(room->videos.size(), 1);
    EXPECT_EQ(room->videos[0].videoName, "talk.flv");
    EXPECT_EQ(room->videos[0].streamName, "talk");

    // The re-read the service makes after completion shows the upload.
    const Answer files = call(AssetsGateway::GET_FILES, {"lobby"});
    ASSERT_EQ(files.result.size(), 1);
    EXPECT_EQ(get(QUrl(files.result.at(0)["FileUrl"].toString())).body, room->files[0].bytes);
    ASSERT_EQ(services.uploads().size(), 2);
    EXPECT_EQ(services.uploads()[1].ticket, QString("lobby"));
    EXPECT_TRUE(services.uploads()[1].video);
}

TEST_F(UploadTest, ClientFileNamesStayInsideTheRoomsFolder) {
    struct Case {
        QByteArray sent;
        QString stored;
    } cases[] = {
        {"../../etc/passwd", "passwd"},
        {"C:\\Users\\ann\\My Slides.png", "My Slides.png"},
        {"..", "upload"},
        {"", "upload"},
        {"a\x01:b?.txt", "ab.txt"},
        {"%2e%2e%2fsecret", "%2e%2e%2fsecret"}, // not decoded: a plain name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.toStdString());
        const HttpResult r = upload({{"ticket", {}, "lobby"}, {"Filedata", c.sent, "x"}});
        EXPECT_EQ(r.status, 200) << r.body.toStdString();
        EXPECT_EQ(services.uploads().last().storedName, c.stored);
        EXPECT_NE(services.assets().file("lobby", c.stored), nullptr);
    }
    // Served back under the stored name only.
    EXPECT_EQ(get(QUrl(services.fileUrl("lobby", "passwd"))).status, 200);
    EXPECT_EQ(get(QUrl(services.publicBase() + "/Assets/ByName/other/..%2Flobby%2Fpasswd")).status, 404);
    EXPECT_EQ(get(QUrl(services.publicBase() + "/Assets/ByName/lobby%2Fpasswd")).status, 404);
}

TEST_F(UploadTest, RefusedUploadsStoreNothing) {
    services.setMaxUploadBytes(16);
    struct Case {
        const char* what;
        QByteArray contentType;
        QByteArray body;
        int status;
    } cases[] = {
        {"no ticket", kFormType, form({{"Filedata", "a.txt", "x"}}), 400},
        {"empty ticket", kFormType, form({{"ticket", {}, ""}, {"Filedata", "a.txt", "x"}}), 400},
        {"no file", kFormType, form({{"ticket", {}, "lobby"}}), 400},
        {"file too large", kFormType,
         form({{"ticket", {}, "lobby"}, {"Filedata", "a.txt", QByteArray(17, 'x')}}), 413},
        {"not multipart", "application/x-www-form-urlencoded", "ticket=lobby", 415},
        {"no boundary", "multipart/form-data", form({{"ticket", {}, "lobby"}}), 400},
        {"cut short", kFormType, form({{"ticket", {}, "lobby"}, {"Filedata", "a.txt", "x"}}).chopped(30),
         400},
        {"not form-data", kFormType,
         "--" + kBoundary + "\r\nContent-Disposition: attachment; name=\"x\"\r\n\r\nx\r\n--" + kBoundary +
             "--",
         400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpResult r = post(services.uploadUrl(), c.contentType, c.body);
        EXPECT_EQ(r.status, c.status) << r.body.toStdString();
        EXPECT_EQ(services.uploads().last().status, c.status);
    }
    EXPECT_EQ(services.assets().room("lobby"), nullptr);
    EXPECT_EQ(services.assets().storedBytes(), 0);
    EXPECT_EQ(get(services.uploadUrl()).status, 405);
}
