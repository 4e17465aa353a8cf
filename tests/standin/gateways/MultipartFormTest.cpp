// The multipart reader of the upload address, on its own: the shapes clients send and hostile ones.
#include "standin/gateways/MultipartForm.h"

#include "platform/core/Error.h"

#include <gtest/gtest.h>

using namespace standin::gateways;

TEST(MultipartFormTest, ReadsFieldsAndFilesAsClientsWriteThem) {
    const QByteArray body =
        "preamble\r\n"
        "--XyZ\r\n"
        "Content-Disposition: form-data; name=\"Filename\"\r\n\r\n"
        "a;b.txt\r\n"
        "--XyZ\r\n"
        "content-disposition: form-data; name=\"Filedata\"; filename=\"say \\\"hi\\\"; now.txt\"\r\n"
        "Content-Type: text/plain\r\n\r\n"
        "line1\r\n--XyZnot the end\r\nline3\r\n"
        "--XyZ--\r\n";
    const MultipartForm form = MultipartForm::parse("multipart/form-data; boundary=\"XyZ\"", body);
    ASSERT_EQ(form.parts.size(), 2);
    EXPECT_EQ(form.field("Filename")->body, "a;b.txt");
    EXPECT_FALSE(form.field("Filename")->fileName.has_value());
    const FormPart* file = form.file("Filedata");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fileName, QString("say \"hi\"; now.txt"));
    EXPECT_EQ(file->contentType, "text/plain");
    EXPECT_EQ(file->body, "line1\r\n--XyZnot the end\r\nline3");
    // Another name still finds the one file part.
    EXPECT_EQ(form.file("upload"), file);
}

TEST(MultipartFormTest, RefusesWhatIsNotAWellFormedForm) {
    const QByteArray type = "multipart/form-data; boundary=b";
    QByteArray manyParts;
    for (int i = 0; i <= MultipartForm::kMaxParts; ++i)
        manyParts += "--b\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nx\r\n";
    manyParts += "--b--\r\n";
    struct Case {
        const char* what;
        QByteArray contentType;
        QByteArray body;
    } cases[] = {
        {"not multipart", "text/plain", "x"},
        {"boundary too long", "multipart/form-data; boundary=" + QByteArray(71, 'b'), "x"},
        {"no delimiter", type, "hello"},
        {"no part end", type, "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx"},
        {"headers never end", type, "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n"},
        {"huge headers", type,
         "--b\r\nX: " + QByteArray(MultipartForm::kMaxHeaderBytes, 'h') + "\r\n\r\nx\r\n--b--"},
        {"header without colon", type, "--b\r\nnonsense\r\n\r\nx\r\n--b--"},
        {"unnamed part", type, "--b\r\nContent-Disposition: form-data\r\n\r\nx\r\n--b--"},
        {"unterminated quote", type, "--b\r\nContent-Disposition: form-data; name=\"a\r\n\r\nx\r\n--b--"},
        {"no disposition", type, "--b\r\nContent-Type: text/plain\r\n\r\nx\r\n--b--"},
        {"junk after delimiter", type, "--bjunk\r\n"},
        {"too many parts", type, manyParts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(MultipartForm::parse(c.contentType, c.body), platform::FormatError);
    }
}
