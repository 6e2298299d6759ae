#pragma once

// The Buddies tab: a card per offered buddy in its idle pose with its name and
// tagline, the chosen one ringed in teal, and a last "Custom" card that opens
// the custom-buddy request. Choosing a card hands the buddy's id on; the ring
// follows the id the owner sets, not the click.

#include "BramloApp/settings/CustomBuddyRequestView.h"
#include "BuddyCore/BuddyCharacter.h"
#include "BramloApp/settings/CustomBuddyRequest.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bramlo {

class BuddyCanvas;

// One card: the art, the name and up to two lines of tagline.
class BuddyCard : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int cardWidth = 104;
    static constexpr int cardHeight = 150;

    // A buddy's card is one of a group of choices, a radio button to assistive
    // technology, checked while selected: the keyboard reaches the group on
    // its selected card and the arrow keys move the choice along its siblings.
    // The custom card only does something, a push button.
    enum class Kind { choice, action };

    // `art` is shown 70 x 86 at the top; the card owns it.
    BuddyCard(const QString& name, const QString& tagline, QWidget* art, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    const QString& name() const { return name_; }
    const QString& tagline() const { return tagline_; }

    QSize sizeHint() const override { return {cardWidth, cardHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The card `step` places along among the sibling choices, or null.
    BuddyCard* sibling(int step) const;

    QString name_;
    QString tagline_;
    Kind kind_;
    bool selected_ = false;
};

class MoreBuddiesView : public QWidget {
public:
    // Buddy id to tagline; a buddy without an entry gets an empty line.
    static const std::map<std::string, std::string>& taglines();
    static std::string tagline(const std::string& id);
    // The pose of a card: idle at its start.
    static BuddyPose cardPose(const BuddyCharacter& character, Personality personality);

    MoreBuddiesView(std::string selectedID, std::vector<SharedBuddyCharacter> buddies, Personality personality,
                    std::function<void(const std::string& id)> onSelect, CustomBuddyRequest::Mail requestMail,
                    QWidget* parent = nullptr);

    void setSelectedID(const std::string& id);
    void setPersonality(Personality personality);

    const std::vector<BuddyCard*>& cards() const { return cards_; }
    BuddyCard* customCard() const { return customCard_; }
    bool showsCustomRequest() const { return request_ != nullptr; }
    // The open request sheet, or null.
    CustomBuddyRequestView* customRequest() const { return request_; }
    void openCustomRequest();

private:
    std::vector<SharedBuddyCharacter> buddies_;
    std::function<void(const std::string&)> onSelect_;
    CustomBuddyRequest::Mail requestMail_;
    std::vector<BuddyCard*> cards_;
    std::vector<BuddyCanvas*> canvases_;
    BuddyCard* customCard_;
    QPointer<CustomBuddyRequestView> request_;
};

} // namespace bramlo
