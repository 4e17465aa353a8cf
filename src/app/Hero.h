/*
 * Holds the details of one site page as a Qt object that views can bind to. A property setter
 * hands its field, the new value, the property's name and the shared changed() signal to
 * writeProperty, so outside code does not write the fields directly. fromReply builds a hero from
 * the wire, MainController puts it on the site and follows its feed address, and heroForm reads
 * the getters back into form fields. The two colours also have readable flags, which are set apart
 * from the colours themselves through setColorsReadable.
 */
#pragma once

#include "platform/core/Observable.h"

#include <QObject>
#include <QString>
#include <memory>

namespace app {

// One site's public page, decoded from the site web service's form-encoded hero reply. Its twin on
// the wire, the hero form, goes the other way (heroForm).
class Hero : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(QString affiliateUserId READ affiliateUserId WRITE setAffiliateUserId NOTIFY changed)
    Q_PROPERTY(QString fbAppSuffix READ fbAppSuffix WRITE setFbAppSuffix NOTIFY changed)
    Q_PROPERTY(QString fbAppSuffixCheckPoint READ fbAppSuffixCheckPoint WRITE setFbAppSuffixCheckPoint NOTIFY
                   changed)
    Q_PROPERTY(QString appId READ appId WRITE setAppId NOTIFY changed)
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY changed)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY changed)
    Q_PROPERTY(QString companyName READ companyName WRITE setCompanyName NOTIFY changed)
    Q_PROPERTY(QString emailAddress READ emailAddress WRITE setEmailAddress NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY changed)
    Q_PROPERTY(QString state READ state WRITE setState NOTIFY changed)
    Q_PROPERTY(QString zip READ zip WRITE setZip NOTIFY changed)
    Q_PROPERTY(QString siteName READ siteName WRITE setSiteName NOTIFY changed)
    Q_PROPERTY(QString welcomeText READ welcomeText WRITE setWelcomeText NOTIFY changed)
    Q_PROPERTY(QString siteDescription READ siteDescription WRITE setSiteDescription NOTIFY changed)
    Q_PROPERTY(QString publishFeedDescription READ publishFeedDescription WRITE setPublishFeedDescription
                   NOTIFY changed)
    Q_PROPERTY(QString logoSource READ logoSource WRITE setLogoSource NOTIFY changed)
    Q_PROPERTY(QString iconSource READ iconSource WRITE setIconSource NOTIFY changed)
    Q_PROPERTY(QString photoSource READ photoSource WRITE setPhotoSource NOTIFY changed)
    Q_PROPERTY(qint32 photoWidth READ photoWidth WRITE setPhotoWidth NOTIFY changed)
    Q_PROPERTY(qint32 photoHeight READ photoHeight WRITE setPhotoHeight NOTIFY changed)
    Q_PROPERTY(quint32 backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY changed)
    Q_PROPERTY(quint32 textColor READ textColor WRITE setTextColor NOTIFY changed)
    Q_PROPERTY(QString link1 READ link1 WRITE setLink1 NOTIFY changed)
    Q_PROPERTY(QString link1Title READ link1Title WRITE setLink1Title NOTIFY changed)
    Q_PROPERTY(QString link2 READ link2 WRITE setLink2 NOTIFY changed)
    Q_PROPERTY(QString link2Title READ link2Title WRITE setLink2Title NOTIFY changed)
    Q_PROPERTY(QString link3 READ link3 WRITE setLink3 NOTIFY changed)
    Q_PROPERTY(QString link3Title READ link3Title WRITE setLink3Title NOTIFY changed)
    Q_PROPERTY(QString link4 READ link4 WRITE setLink4 NOTIFY changed)
    Q_PROPERTY(QString link4Title READ link4Title WRITE setLink4Title NOTIFY changed)
    Q_PROPERTY(QString rssFeedUrl READ rssFeedUrl WRITE setRssFeedUrl NOTIFY changed)
    Q_PROPERTY(bool completed READ completed WRITE setCompleted NOTIFY changed)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    Q_PROPERTY(QString version READ version WRITE setVersion NOTIFY changed)
public:
    // The title a hero form sends as empty: the placeholder a host never changed.
    static inline const QString DEFAULT_LINK_TITLE = QStringLiteral("Your custom link");

    // A hero held by a smart pointer, as the one from fromReply is, must not also be given a
    // parent that outlives its use: a QObject parent deletes its children, and the hero would then
    // have two owners.
    explicit Hero(QObject* parent = nullptr) : QObject(parent) {}
    // A hero made from the reply text, or nullptr with `error` set when the text is not
    // URL-encoded variables. Missing variables are no failure: they give none, "", 0 or false.
    static std::unique_ptr<Hero> fromReply(const QByteArray& reply, QString* error = nullptr);

    // Text getters return by value. Qt shares the characters between copies until one is modified,
    // so this costs little, and a caller's copy does not follow later writes to the hero.
    QString affiliateUserId() const { return m_affiliateUserId; }
    void setAffiliateUserId(const QString& v) {
        // The name is a plain string that the compiler does not check against the Q_PROPERTY list,
        // so renaming a property means changing the string in its setter as well.
        writeProperty(this, m_affiliateUserId, v, "affiliateUserId", &Hero::changed);
    }
    QString fbAppSuffix() const { return m_fbAppSuffix; }
    void setFbAppSuffix(const QString& v) {
        writeProperty(this, m_fbAppSuffix, v, "fbAppSuffix", &Hero::changed);
    }
    QString fbAppSuffixCheckPoint() const { return m_fbAppSuffixCheckPoint; }
    void setFbAppSuffixCheckPoint(const QString& v) {
        writeProperty(this, m_fbAppSuffixCheckPoint, v, "fbAppSuffixCheckPoint", &Hero::changed);
    }
    QString appId() const { return m_appId; }
    void setAppId(const QString& v) { writeProperty(this, m_appId, v, "appId", &Hero::changed); }
    QString firstName() const { return m_firstName; }
    void setFirstName(const QString& v) { writeProperty(this, m_firstName, v, "firstName", &Hero::changed); }
    QString lastName() const { return m_lastName; }
    void setLastName(const QString& v) { writeProperty(this, m_lastName, v, "lastName", &Hero::changed); }
    QString companyName() const { return m_companyName; }
    void setCompanyName(const QString& v) {
        writeProperty(this, m_companyName, v, "companyName", &Hero::changed);
    }
    QString emailAddress() const { return m_emailAddress; }
    void setEmailAddress(const QString& v) {
        writeProperty(this, m_emailAddress, v, "emailAddress", &Hero::changed);
    }
    // The page's own title. heroForm sends it as it stands; only the four link titles are compared
    // with DEFAULT_LINK_TITLE.
    QString title() const { return m_title; }
    void setTitle(const QString& v) { writeProperty(this, m_title, v, "title", &Hero::changed); }
    QString phone() const { return m_phone; }
    void setPhone(const QString& v) { writeProperty(this, m_phone, v, "phone", &Hero::changed); }
    QString city() const { return m_city; }
    void setCity(const QString& v) { writeProperty(this, m_city, v, "city", &Hero::changed); }
    QString state() const { return m_state; }
    void setState(const QString& v) { writeProperty(this, m_state, v, "state", &Hero::changed); }
    QString zip() const { return m_zip; }
    void setZip(const QString& v) { writeProperty(this, m_zip, v, "zip", &Hero::changed); }
    QString siteName() const { return m_siteName; }
    void setSiteName(const QString& v) { writeProperty(this, m_siteName, v, "siteName", &Hero::changed); }
    QString welcomeText() const { return m_welcomeText; }
    void setWelcomeText(const QString& v) {
        writeProperty(this, m_welcomeText, v, "welcomeText", &Hero::changed);
    }
    QString siteDescription() const { return m_siteDescription; }
    void setSiteDescription(const QString& v) {
        writeProperty(this, m_siteDescription, v, "siteDescription", &Hero::changed);
    }
    QString publishFeedDescription() const { return m_publishFeedDescription; }
    void setPublishFeedDescription(const QString& v) {
        writeProperty(this, m_publishFeedDescription, v, "publishFeedDescription", &Hero::changed);
    }
    // The form's field names differ from the property names for the images: this one goes out as
    // "logoURL" and iconSource as "iconURL". Renaming a property must leave those wire names
    // alone.
    QString logoSource() const { return m_logoSource; }
    void setLogoSource(const QString& v) {
        writeProperty(this, m_logoSource, v, "logoSource", &Hero::changed);
    }
    QString iconSource() const { return m_iconSource; }
    void setIconSource(const QString& v) {
        writeProperty(this, m_iconSource, v, "iconSource", &Hero::changed);
    }
    // Sent as "PortraitURL", with a capital P, while the two sizes below go out as "portraitWidth"
    // and "portraitHeight".
    QString photoSource() const { return m_photoSource; }
    void setPhotoSource(const QString& v) {
        writeProperty(this, m_photoSource, v, "photoSource", &Hero::changed);
    }
    qint32 photoWidth() const { return m_photoWidth; }
    // No range is checked here. 0 is both the start value and what a missing variable gives, so a
    // reader cannot tell an unknown width from one that was sent as 0.
    void setPhotoWidth(qint32 v) { writeProperty(this, m_photoWidth, v, "photoWidth", &Hero::changed); }
    qint32 photoHeight() const { return m_photoHeight; }
    void setPhotoHeight(qint32 v) { writeProperty(this, m_photoHeight, v, "photoHeight", &Hero::changed); }
    // The colour is one unsigned number, and heroForm writes it in decimal: 0x7990AE goes out as
    // "7966894", not as hex digits.
    quint32 backgroundColor() const { return m_backgroundColor; }
    // Writing the colour leaves hasBackgroundColor() as it was. Code that sets a colour by hand
    // and wants it to count as chosen must call setColorsReadable too.
    void setBackgroundColor(quint32 v) {
        writeProperty(this, m_backgroundColor, v, "backgroundColor", &Hero::changed);
    }
    quint32 textColor() const { return m_textColor; }
    void setTextColor(quint32 v) { writeProperty(this, m_textColor, v, "textColor", &Hero::changed); }
    // A link and its title are separate fields: emptying the address here leaves link1Title in
    // place, and both are sent in the form.
    QString link1() const { return m_link1; }
    void setLink1(const QString& v) { writeProperty(this, m_link1, v, "link1", &Hero::changed); }
    // Returns the stored text, placeholder included. The swap to an empty title happens only in
    // heroForm, so a view still gets "Your custom link" from here.
    QString link1Title() const { return m_link1Title; }
    void setLink1Title(const QString& v) {
        writeProperty(this, m_link1Title, v, "link1Title", &Hero::changed);
    }
    QString link2() const { return m_link2; }
    void setLink2(const QString& v) { writeProperty(this, m_link2, v, "link2", &Hero::changed); }
    QString link2Title() const { return m_link2Title; }
    void setLink2Title(const QString& v) {
        writeProperty(this, m_link2Title, v, "link2Title", &Hero::changed);
    }
    QString link3() const { return m_link3; }
    void setLink3(const QString& v) { writeProperty(this, m_link3, v, "link3", &Hero::changed); }
    QString link3Title() const { return m_link3Title; }
    void setLink3Title(const QString& v) {
        writeProperty(this, m_link3Title, v, "link3Title", &Hero::changed);
    }
    QString link4() const { return m_link4; }
    void setLink4(const QString& v) { writeProperty(this, m_link4, v, "link4", &Hero::changed); }
    QString link4Title() const { return m_link4Title; }
    void setLink4Title(const QString& v) {
        writeProperty(this, m_link4Title, v, "link4Title", &Hero::changed);
    }
    // Once a hero reply is decoded, MainController requests the blog from this address. It also
    // compares the address with the default feed's, to decide whether a failed feed is worth a
    // second try.
    QString rssFeedUrl() const { return m_rssFeedUrl; }
    void setRssFeedUrl(const QString& v) {
        writeProperty(this, m_rssFeedUrl, v, "rssFeedUrl", &Hero::changed);
    }
    // Like active(), this reaches the wire only in the RoomCreation form. The SiteService form
    // writes "true" for both, whatever the record holds.
    bool completed() const { return m_completed; }
    void setCompleted(bool v) { writeProperty(this, m_completed, v, "completed", &Hero::changed); }
    bool active() const { return m_active; }
    void setActive(bool v) { writeProperty(this, m_active, v, "active", &Hero::changed); }
    // Sent only in the SiteService form, as its last field; it is kept as text, so no number
    // format is imposed on it.
    QString version() const { return m_version; }
    void setVersion(const QString& v) { writeProperty(this, m_version, v, "version", &Hero::changed); }

    // Whether the reply carried a readable number for the colour (a missing one, or one written as
    // "#7990AE", reads as 0 but is not a colour the host chose).
    bool hasBackgroundColor() const { return m_hasBackgroundColor; }
    // Needed because 0 is also a real colour value: a reply with a text colour of "0" gives
    // textColor() 0 and true here, while a reply without one gives 0 and false.
    bool hasTextColor() const { return m_hasTextColor; }
    // Sets both flags at once and reports nothing: no changed() and no property change. An
    // observer that reads the flags when a colour changes sees the right ones only if this call
    // comes before the colour setters.
    void setColorsReadable(bool background, bool text) {
        m_hasBackgroundColor = background;
        m_hasTextColor = text;
    }

signals:
    // One signal serves all the properties, so a binding to any of them is evaluated again when
    // another one changes. It carries no name; the string given to writeProperty is what names the
    // property.
    void changed();

private:
    // The text fields start as null strings. Qt compares a null string equal to "", so code that
    // must tell "never set" from "empty" has to ask isNull().
    QString m_affiliateUserId;
    QString m_fbAppSuffix;
    QString m_fbAppSuffixCheckPoint;
    QString m_appId;
    QString m_firstName;
    QString m_lastName;
    QString m_companyName;
    QString m_emailAddress;
    QString m_title;
    QString m_phone;
    QString m_city;
    QString m_state;
    QString m_zip;
    QString m_siteName;
    QString m_welcomeText;
    QString m_siteDescription;
    QString m_publishFeedDescription;
    QString m_logoSource;
    QString m_iconSource;
    QString m_photoSource;
    // The numbers and flags need their start values: without them a hero whose setters were never
    // called would hold indeterminate values, and heroForm would send them.
    qint32 m_photoWidth{0};
    qint32 m_photoHeight{0};
    quint32 m_backgroundColor{0};
    quint32 m_textColor{0};
    QString m_link1;
    QString m_link1Title;
    QString m_link2;
    QString m_link2Title;
    QString m_link3;
    QString m_link3Title;
    QString m_link4;
    QString m_link4Title;
    QString m_rssFeedUrl;
    // A hero nobody has filled in therefore gives "false" for completed and active in the
    // RoomCreation form.
    bool m_completed{false};
    bool m_active{false};
    QString m_version;
    // Both flags stay false until setColorsReadable is called, so a hero made by hand counts as
    // having no chosen colours.
    bool m_hasBackgroundColor = false;
    bool m_hasTextColor = false;
};

} // namespace app
