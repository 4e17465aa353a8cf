/*
 * Checks how AMF values from the gateway become records and how records become values again.
 * fromValue reads one object, recordsFromValue reads a list of them, and toValue writes a typed
 * object that fromValue can read back. Some missing or null parts are accepted, while a value of
 * the wrong kind raises FormatError.
 */
#include "platform/core/Error.h"
#include "services/boundary/AssetInfo.h"
#include "services/boundary/ResourceBundleInfo.h"

#include <gtest/gtest.h>

using platform::amf::Value;
using namespace services::boundary;

// Mixes the forms a reply may take: the list sits inside an ArrayCollection wrapper, and one entry
// is typed while the other is anonymous.
TEST(GatewayRecords, RepliesAreReadFromTypedOrAnonymousObjects) {
    const Value bundle = Value::typedObject(
        "ResourceBundleInfo",
        {{"Locale", "en_US"},
         {"Name", "Halvex"},
         {"Resources",
          Value::externalizableWrapper(
              "flex.messaging.io.ArrayCollection",
              Value::array({Value::typedObject("ResourcePairInfo", {{"Key", "A"}, {"Value", "1"}}),
                            Value::object({{"Key", "B"}, {"Value", nullptr}})}))}});
    const ResourceBundleInfo info = ResourceBundleInfo::fromValue(bundle);
    EXPECT_EQ(info.Locale, "en_US");
    ASSERT_TRUE(info.Resources);
    ASSERT_EQ(info.Resources->size(), 2);
    EXPECT_EQ(info.Resources->at(1).Key, "B");
    EXPECT_TRUE(info.Resources->at(1).Value.isNull());
    // A missing list reads as no value, which the optional keeps apart from an empty list.
    EXPECT_FALSE(ResourceBundleInfo::fromValue(Value::object({{"Locale", "x"}})).Resources.has_value());

    const auto files = recordsFromValue<FileInfo>(
        Value::array({Value::object({{"ID", 7}, {"FileName", "a.png"}, {"FileUrl", "http://h/a.png"}})}));
    ASSERT_EQ(files.size(), 1);
    // The number 7 arrives as text, because the record's ID is a string.
    EXPECT_EQ(files[0].ID, "7");
    EXPECT_TRUE(files[0].ThumbnailUrl.isNull());
    EXPECT_TRUE(recordsFromValue<VideoInfo>(Value::null()).isEmpty());
}

// Each case pairs a read that must throw with a name printed when it does not. An entry's value
// may be null, as shown above, but not an array.
TEST(GatewayRecords, MalformedRepliesRaiseAFormatError) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"bundle not an object", [] { ResourceBundleInfo::fromValue(Value("text")); }},
        {"resources not a list",
         [] {
             ResourceBundleInfo::fromValue(Value::object({{"Resources", 3}}));
         }},
        {"entry without key",
         [] {
             ResourceBundleInfo::fromValue(Value::object({{"Resources", Value::array({Value::object()})}}));
         }},
        {"value not text",
         [] {
             ResourceBundleInfo::fromValue(Value::object(
                 {{"Resources", Value::array({Value::object({{"Key", "A"}, {"Value", Value::array()}})})}}));
         }},
        {"files not a list", [] { recordsFromValue<FileInfo>(Value::object()); }},
        {"file not an object", [] { recordsFromValue<FileInfo>(Value::array({1})); }},
        {"web page url not text",
         [] {
             WebUrlInfo::fromValue(Value::object({{"Url", Value::object()}}));
         }},
    };
    for (const auto& [name, read] : cases)
        EXPECT_THROW(read(), platform::FormatError) << name;
}

TEST(GatewayRecords, RecordsTravelAsTypedObjects) {
    const Value v = VideoInfo{"3", "Intro", "intro_stream"}.toValue();
    EXPECT_EQ(v.className(), "VideoInfo");
    EXPECT_EQ(v.keys(), QStringList({"ID", "VideoName", "StreamName"}));
    EXPECT_EQ(VideoInfo::fromValue(v), (VideoInfo{"3", "Intro", "intro_stream"}));
    // A default record holds a null text, which is written as null and not as an empty string.
    EXPECT_TRUE(WebUrlInfo{}.toValue()["Url"].isNull());
}
