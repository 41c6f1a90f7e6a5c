/*
 * A tool button that paints an ImageList picture centred over itself, can mirror a QAction, and
 * works in radio-like groups. Buttons under one parent with the same non-zero group index release
 * each other when one goes down, and a group button that is down stays down when clicked. An
 * action's text, enabled state, tip, visibility, group and image index flow into the button on
 * each change, and the button's click triggers the action. The links to the image list and the
 * action are held as connections and dropped when replaced.
 */
#include "widgets/KorSpeedButton.h"

#include <QAction>
#include <QEnterEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QVariant>

#include <cmath>
#include <limits>

#include "platform/Guarded.h"
#include "widgets/ImageList.h"

namespace widgets {
namespace {

int RoundHalfToEven(double value) {
  double rounded = std::round(value);
  // Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, where std::round alone gives 3
  // and 4.
  if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
  // A silly scale must not overflow the conversion; the picture then lies far outside anyway.
  if (!(rounded > std::numeric_limits<int>::min() / 2)) return std::numeric_limits<int>::min() / 2;
  if (!(rounded < std::numeric_limits<int>::max() / 2)) return std::numeric_limits<int>::max() / 2;
  return static_cast<int>(rounded);
}

int IntProperty(const QObject& object, const char* name, int absent) {
  const QVariant value = object.property(name);
  bool ok = false;
  const int number = value.toInt(&ok);
  // A property that is missing or does not convert to int gives the caller's default.
  return value.isValid() && ok ? number : absent;
}

// The widget's own Enabled and Visible settings, not the ones it inherits from its parents.
bool OwnEnabled(const QWidget& widget) { return !widget.testAttribute(Qt::WA_ForceDisabled); }
bool OwnVisible(const QWidget& widget) {
  // Hidden counts as the widget's own setting only after an explicit hide; a widget never shown is
  // also WState_Hidden but lacks ExplicitShowHide.
  return !(widget.testAttribute(Qt::WA_WState_ExplicitShowHide) && widget.testAttribute(Qt::WA_WState_Hidden));
}

}  // namespace

QPoint CentredImagePosition(QSize area, QSize picture, double scale) {
  // Wide arithmetic: a rounded size near the clamp limits must not overflow the subtraction.
  const int x = static_cast<int>((static_cast<long long>(area.width()) - RoundHalfToEven(picture.width() * scale)) / 2);
  const int y = static_cast<int>((static_cast<long long>(area.height()) - RoundHalfToEven(picture.height() * scale)) / 2);
  return {x, y};
}

KorSpeedButton::KorSpeedButton(QWidget* parent) : QToolButton(parent) {
  setBackgroundRole(QPalette::Button);
  connect(this, &QAbstractButton::toggled, this, platform::Guard([this](bool down) {
    // Only the button going down releases the others.
    if (down) ReleaseGroupSiblings();
  }));
}

KorSpeedButton::~KorSpeedButton() {
  // Dropped here so no image list signal reaches the button during the rest of its destruction.
  disconnect(imageChangeLink_);
  disconnect(imageDestroyedLink_);
}

ImageList* KorSpeedButton::Images() const { return images_; }

void KorSpeedButton::SetImages(ImageList* value) {
  disconnect(imageChangeLink_);
  disconnect(imageDestroyedLink_);
  images_ = value;
  if (value) {
    imageChangeLink_ =
        connect(value, &ImageList::Change, this, platform::Guard(this, &KorSpeedButton::ImageListChange));
    // When the list is destroyed the button forgets it, which also resets the image index to -1.
    imageDestroyedLink_ = connect(value, &QObject::destroyed, this, platform::Guard([this] { SetImages(nullptr); }));
  } else {
    SetImageIndex(-1);
  }
  update();
}

void KorSpeedButton::SetImageIndex(int value) {
  if (value == imageIndex_) return;
  imageIndex_ = value;
  update();
}

void KorSpeedButton::SetImageVisible(bool value) {
  if (value == imageVisible_) return;
  imageVisible_ = value;
  update();
}

void KorSpeedButton::SetGroupIndex(int value) {
  groupIndex_ = value;
  // Only group buttons toggle; index 0 makes a plain button.
  setCheckable(value != 0);
  // Joining a group while already down releases the group's other buttons at once.
  if (value != 0 && isChecked()) ReleaseGroupSiblings();
}

// With no image list the image counts as drawable whatever the index; ImagePosition still gives no
// place for it.
bool KorSpeedButton::CanDrawImage() const { return imageVisible_ && (!images_ || imageIndex_ != -1); }

std::optional<QPoint> KorSpeedButton::ImagePosition() const {
  if (!CanDrawImage() || !images_) return std::nullopt;
  return CentredImagePosition(size(), images_->PictureSize(), scale_);
}

QAction* KorSpeedButton::Action() const { return action_; }

void KorSpeedButton::SetAction(QAction* action, bool checkDefaults) {
  disconnect(actionChangeLink_);
  action_ = action;
  if (!action) return;
  actionChangeLink_ =
      connect(action, &QAction::changed, this, platform::Guard([this] { ActionChange(action_, false); }));
  ActionChange(action, checkDefaults);
}

void KorSpeedButton::ActionChange(QObject* sender, bool checkDefaults) {
  auto* action = qobject_cast<QAction*>(sender);
  if (!action) return;
  // With checkDefaults, each property is taken from the action only where the button still has its
  // default: empty text or text equal to its object name, not disabled or hidden by its own
  // setting, no tip, no click handler.
  if (!checkDefaults || text().isEmpty() || text() == objectName()) setText(action->text());
  if (!checkDefaults || OwnEnabled(*this)) setEnabled(action->isEnabled());
  if (!checkDefaults || toolTip().isEmpty()) setToolTip(action->toolTip());
  if (!checkDefaults || OwnVisible(*this)) setVisible(action->isVisible());
  if (!checkDefaults || !HasClickHandler()) LinkActionClick(action);
  // Read from the action's GroupIndex property on the first link, and on later changes only while
  // the button is in no group.
  if (checkDefaults || groupIndex_ == 0) SetGroupIndex(IntProperty(*action, "GroupIndex", 0));
  SetImageIndex(IntProperty(*action, "ImageIndex", -1));
  update();
}

void KorSpeedButton::paintEvent(QPaintEvent* event) {
  platform::Guarded([&] {
    QToolButton::paintEvent(event);
    const std::optional<QPoint> at = ImagePosition();
    if (!at) return;
    QPainter painter(this);
    images_->Draw(painter, *at, imageIndex_, isEnabled());
  });
}

void KorSpeedButton::enterEvent(QEnterEvent* event) {
  platform::Guarded([&] {
    QToolButton::enterEvent(event);
    pointerInside_ = true;
  });
}

void KorSpeedButton::leaveEvent(QEvent* event) {
  platform::Guarded([&] {
    QToolButton::leaveEvent(event);
    // Qt may send a second leave (say, on hiding) without the pointer having come back.
    if (!pointerInside_) return;
    pointerInside_ = false;
    emit OnMouseLeave(this);
  });
}

void KorSpeedButton::nextCheckState() {
  platform::Guarded([&] {
    // A button of a group stays down when clicked again; another button of the group releases it.
    if (groupIndex_ != 0 && isChecked()) return;
    QToolButton::nextCheckState();
  });
}

void KorSpeedButton::ImageListChange() { update(); }

void KorSpeedButton::LinkActionClick(QAction* action) {
  disconnect(actionClickLink_);
  // Replaces any earlier click link, so one click triggers the action once.
  actionClickLink_ = connect(this, &QAbstractButton::clicked, action, platform::Guard([action] { action->trigger(); }));
}

bool KorSpeedButton::HasClickHandler() const {
  // Any connection to clicked counts, including one this button made itself.
  return isSignalConnected(QMetaMethod::fromSignal(&QAbstractButton::clicked));
}

void KorSpeedButton::ReleaseGroupSiblings() {
  if (groupIndex_ == 0 || !parentWidget()) return;
  // Only direct children of the same parent form a group.
  const auto siblings = parentWidget()->findChildren<KorSpeedButton*>(Qt::FindDirectChildrenOnly);
  for (KorSpeedButton* sibling : siblings) {
    if (sibling != this && sibling->groupIndex_ == groupIndex_) sibling->setChecked(false);
  }
}

}  // namespace widgets
