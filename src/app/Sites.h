#pragma once

#include "app/Site.h"
#include "platform/core/Observable.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace app {

// An ordered list of sites, as the reply gave them, with the view the screens show: the sites that
// pass the search filter, in the view's sort order.
class Sites : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int searchTextLength READ searchTextLength NOTIFY searchTextLengthChanged)
    Q_PROPERTY(QList<QObject*> view READ viewObjects NOTIFY viewChanged)
public:
    enum class Sort { None, BySiteName, ByLastEnteredNewestFirst };
    static constexpr qsizetype MAX_SITES = 10'000;

    explicit Sites(QObject* parent = nullptr) : QObject(parent) {}
    // The sites of a site-list reply (a JSON array of site objects) with the search filter and the
    // sort by name; nullptr with `error` set when the text is not such an array.
    static std::shared_ptr<Sites> fromJson(const QByteArray& text, QString* error = nullptr);

    const QList<std::shared_ptr<Site>>& sites() const { return m_sites; }
    void append(std::shared_ptr<Site> site);
    void removeAt(qsizetype index) { m_sites.removeAt(index); }
    Site* loungeSite() const { return m_lounge.get(); }
    std::shared_ptr<Site> sharedLoungeSite() const { return m_lounge; }

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    int searchTextLength() const { return m_searchTextLength; }

    void setFiltered(bool on) { m_filtered = on; }
    void setSort(Sort sort) { m_sort = sort; }
    // Re-applies the filter and the sort to the view.
    void filterList();
    const QList<Site*>& view() const { return m_view; }
    QList<QObject*> viewObjects() const;

signals:
    void searchTextChanged();
    void searchTextLengthChanged();
    void viewChanged();

private:
    bool passes(const Site& site);

    QList<std::shared_ptr<Site>> m_sites;
    std::shared_ptr<Site> m_lounge;
    QString m_searchText = QStringLiteral("");
    int m_searchTextLength = 0;
    bool m_filtered = false;
    Sort m_sort = Sort::None;
    QList<Site*> m_view;
};

} // namespace app
