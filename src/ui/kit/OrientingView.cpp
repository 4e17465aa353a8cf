#include "ui/kit/OrientingView.h"

#include "platform/core/Logging.h"
#include "platform/runtime/Runtime.h"
#include "ui/kit/IOrientationController.h"

using platform::Runtime;
using platform::RuntimeEventTypes;
using platform::StageAspectRatio;
using platform::StageOrientation;
using platform::StageOrientationEvent;

namespace ui::kit {

namespace {
IOrientationController* g_controller = nullptr;

QString orientationOfStage(const QString& stageOrientation) {
    return StageOrientation::isPortrait(stageOrientation) ? OrientingView::PORTRAIT
                                                          : OrientingView::LANDSCAPE;
}
} // namespace

OrientingView::OrientingView(QQuickItem* parent) : QQuickItem(parent) {}

OrientingView::~OrientingView() {
    if (m_onStage)
        Runtime::instance().removeListenersOf(this);
}

void OrientingView::setController(IOrientationController* controller) {
    g_controller = controller;
}

IOrientationController* OrientingView::controller() {
    return g_controller;
}

void OrientingView::setTitle(const QString& title) {
    writeProperty(this, m_title, title, "title", &OrientingView::titleChanged);
}

void OrientingView::setDefaultOrientation(const QString& orientation) {
    writeProperty(this, m_defaultOrientation, orientation, "defaultOrientation",
                  &OrientingView::defaultOrientationChanged);
}

void OrientingView::setButtonState(const QString& state) {
    writeProperty(this, m_buttonState, state, "buttonState", &OrientingView::buttonStateChanged);
}

void OrientingView::setCurrentOrientation(const QString& orientation) {
    writeProperty(this, m_currentOrientation, orientation, "currentOrientation",
                  &OrientingView::currentOrientationChanged);
}

void OrientingView::componentComplete() {
    QQuickItem::componentComplete();
    updateStage();
}

void OrientingView::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        updateStage();
}

void OrientingView::updateStage() {
    // While QML still builds the screen its title and defaultOrientation may not be set yet.
    if (!isComponentComplete())
        return;
    const bool onStage = window() != nullptr && isVisible();
    if (onStage == m_onStage)
        return;
    m_onStage = onStage;
    emit onStageChanged();
    if (onStage)
        addedToStage();
    else
        removedFromStage();
}

void OrientingView::addedToStage() {
    qCDebug(lcKit).noquote() << "Adding " + m_title + " to stage...";
    // Full screen is the window's own business on this platform: the shell sizes it.
    setOrientation();
    Runtime& runtime = Runtime::instance();
    setCurrentOrientation(orientationOfStage(runtime.orientation()));
    runtime.addEventListener(StageOrientationEvent::ORIENTATION_CHANGE, this,
                             &OrientingView::onOrientationChange);
    runtime.addEventListener(StageOrientationEvent::ORIENTATION_CHANGING, this,
                             &OrientingView::onOrientationChanging);
    runtime.addEventListener(RuntimeEventTypes::ACTIVATE, this, &OrientingView::onApplicationActivate);
    emit viewActivate();
}

void OrientingView::removedFromStage() {
    Runtime::instance().removeListenersOf(this);
    emit viewDeactivate();
}

void OrientingView::setOrientation() {
    if (!m_onStage)
        return;
    Runtime& runtime = Runtime::instance();
    if (m_defaultOrientation == LANDSCAPE) {
        runtime.setAspectRatio(StageAspectRatio::LANDSCAPE);
        setCurrentOrientation(LANDSCAPE);
    } else if (m_defaultOrientation == PORTRAIT) {
        runtime.setAspectRatio(StageAspectRatio::PORTRAIT);
        setCurrentOrientation(PORTRAIT);
    } else {
        runtime.setAspectRatio(StageAspectRatio::ANY);
        setCurrentOrientation(QString());
    }
    if (g_controller)
        g_controller->setOrientation(m_currentOrientation);
}

void OrientingView::onOrientationChange(StageOrientationEvent& event) {
    setCurrentOrientation(orientationOfStage(event.afterOrientation));
    emit changed(m_currentOrientation);
}

void OrientingView::onOrientationChanging(StageOrientationEvent&) {
    emit changing();
}

void OrientingView::onApplicationActivate(platform::Event&) {
    setOrientation();
}

} // namespace ui::kit
