// USER32 stand-in: message boxes. The toolkit shows a modal box and returns
// when the user has answered; a test handler answers instead when one is set.

#include "platform/standin/toolkit.h"
#include "platform/testing.h"

namespace {

struct MessageBoxState {
  standin::MessageBoxHandler handler;
  std::vector<standin::MessageBoxRecord> records;
};

MessageBoxState& state() {
  static MessageBoxState s;
  return s;
}

}  // namespace

namespace standin {

void setMessageBoxHandler(MessageBoxHandler handler) {
  state().handler = std::move(handler);
}

const std::vector<MessageBoxRecord>& messageBoxes() {
  return state().records;
}

void clearMessageBoxes() {
  state().records.clear();
}

}  // namespace standin

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  standin::MessageBoxRecord record{owner, text ? text : "", caption ? caption : "Error", type};
  state().records.push_back(record);
  if (state().handler) return state().handler(record);
  return standin::toolkit().messageBox(standin::isLiveWindow(owner) ? owner : nullptr, record.text,
                                       record.caption, type);
}
