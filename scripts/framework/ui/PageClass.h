#pragma once
// How a page (or another UniBehaviour) makes itself known by name, declared once in its class:
//
//   class PageTower final : public UniPage {
//       engine::Node _txtLevel, _btnFight;
//       void ClickBtnFight(const TouchEvent& e);
//       void ClickBtnBack() { Free(0.3f, 0); }
//       void EventUpdateMyInfo();              // a bus event, named as the event
//       void OnChat(const MsgChat& chat);      // a push, by the message it takes
//       VELKOR_PAGE(PageTower, _txtLevel, _btnFight, ClickBtnFight, ClickBtnBack, EventUpdateMyInfo, OnChat);
//   };
//
// Each listed name is one of, told apart by its type and, for functions, its name:
//   - a node member, named with a leading "_": binding stores the node of that name in it;
//   - a click handler, "Click" + a name, taking nothing or a const TouchEvent&: the click of a node
//     whose name holds "@" calls it (UniPage.h gives the rule);
//   - a receiver of a bus event, named exactly as the event (BusEventType.h) and taking exactly its
//     parameters;
//   - a receiver of a pushed message, any other name, taking one message (const MsgX&).
// A name that fits none of them, a click handler or receiver with the wrong parameters, and a
// member without "_" are compile errors. Listed functions must not be overloaded.
//
// VELKOR_PAGE also registers the class by its name, as a page (UniPage::Show by name, the page
// audit) and as a template component (<component type="PageTower"/>), for as long as the program
// holds the class (a translation unit that includes its header). VELKOR_BEHAVIOUR does the same
// for a UniBehaviour that is no page (a map view), which is registered as a component only.
// Receivers and click handlers run guarded: an exception ends that call and is logged.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/Guarded.h"
#include "framework/ui/TouchEvent.h"

namespace scripts {

class UniBehaviour;
class UniPage;

// What a behaviour class declares, with the names it declares them under.
struct BehaviourClass {
    struct Member {
        std::string name;
        std::function<void(UniBehaviour&, engine::Node)> set;
    };
    struct Click {
        std::string name;
        std::function<void(UniBehaviour&, const TouchEvent&)> call;
    };
    struct Receiver {
        std::string name;
        std::function<BusHandler(UniBehaviour&)> make;  // bound to one instance
    };

    std::string name;  // the class name, without namespace
    bool page{};       // a UniPage
    std::vector<Member> members;
    std::vector<Click> clicks;
    std::vector<Receiver> receivers;
    std::function<std::unique_ptr<engine::Component>()> make;

    const Member* FindMember(std::string_view member) const;
    const Click* FindClick(std::string_view handler) const;
};

// Registers a class by its name; the first registration of a name wins, and a second class of the
// same name is logged as an error. Always true.
bool RegisterBehaviourClass(const BehaviourClass& (*get)());

namespace detail {

template <std::size_t N>
struct FixedName {
    char text[N]{};
    constexpr FixedName(const char (&s)[N]) {  // NOLINT: made from the stringised name
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
    constexpr std::string_view View() const { return {text, N - 1}; }
};

inline constexpr std::pair<std::string_view, BusEventType> kBusKinds[] = {
#define VELKOR_BUS_KIND_NAME_(value, member, ...) {#member, BusEventType::member},
    VELKOR_BUS_EVENTS(VELKOR_BUS_KIND_NAME_)
#undef VELKOR_BUS_KIND_NAME_
};

constexpr int BusKindIndex(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kBusKinds); ++i)
        if (kBusKinds[i].first == name) return static_cast<int>(i);
    return -1;
}

template <class Tuple>
struct Decayed;
template <class... P>
struct Decayed<std::tuple<P...>> {
    using type = std::tuple<std::remove_cvref_t<P>...>;
};

template <class M>
concept Message = requires(const M* m) {
    TypeOf(m);
};

template <class...>
inline constexpr bool kNever = false;

// Runs a receiver through the hot patch's replacements (Overrides.h).
void RunOverridable(UniBehaviour& self, std::string_view name, const std::function<void()>& original);

template <FixedName Name, class C>
void Declare(BehaviourClass& cls, engine::Node C::*member) {
    static_assert(Name.View().starts_with('_'), "a member that binding fills is named with a leading _");
    cls.members.push_back({std::string(Name.View()), [member](UniBehaviour& b, engine::Node node) {
                               static_cast<C&>(b).*member = node;
                           }});
}

template <FixedName Name, class C, class T>
void Declare(BehaviourClass&, T C::*) {
    static_assert(kNever<T>, "a listed data member is an engine::Node");
}

template <FixedName Name, class C, class... A>
void Declare(BehaviourClass& cls, void (C::*fn)(A...)) {
    constexpr std::string_view name = Name.View();
    if constexpr (name.starts_with("Click")) {
        static_assert(sizeof...(A) == 0 ||
                          std::is_same_v<std::tuple<std::remove_cvref_t<A>...>, std::tuple<TouchEvent>>,
                      "a click handler takes nothing or a const TouchEvent&");
        cls.clicks.push_back({std::string(name), [fn](UniBehaviour& b, const TouchEvent& e) {
                                  if constexpr (sizeof...(A) == 0) {
                                      (static_cast<C&>(b).*fn)();
                                  } else {
                                      (static_cast<C&>(b).*fn)(e);
                                  }
                              }});
    } else if constexpr (BusKindIndex(name) >= 0) {
        constexpr BusEventType kind = kBusKinds[BusKindIndex(name)].second;
        static_assert(std::is_same_v<std::tuple<std::remove_cvref_t<A>...>,
                                     typename Decayed<typename BusEventParams<kind>::Tuple>::type>,
                      "a receiver of a bus event takes exactly that event's parameters");
        cls.receivers.push_back(
            {std::string(name), [fn](UniBehaviour& b) {
                 C* self = &static_cast<C&>(b);
                 return BusHandler::Of<kind>([self, fn](const auto&... params) {
                     Guarded(Name.View(),
                             [&] { RunOverridable(*self, Name.View(), [&] { (self->*fn)(params...); }); });
                 });
             }});
    } else if constexpr (sizeof...(A) == 1 && (Message<std::remove_cvref_t<A>> && ...)) {
        using M = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
        cls.receivers.push_back(
            {std::string(name), [fn](UniBehaviour& b) {
                 C* self = &static_cast<C&>(b);
                 return BusHandler::Of<M>([self, fn](const M& message) {
                     Guarded(Name.View(),
                             [&] { RunOverridable(*self, Name.View(), [&] { (self->*fn)(message); }); });
                 });
             }});
    } else {
        static_assert(kNever<C>,
                      "a listed function is a click handler (Click...), a receiver of a bus event (named as "
                      "the event) or a receiver of a push (taking one message)");
    }
}

}  // namespace detail
}  // namespace scripts

// A small preprocessor loop over the listed names.
#define VELKOR_UI_PARENS_ ()
#define VELKOR_UI_EXPAND_(...) \
    VELKOR_UI_EXPAND3_(VELKOR_UI_EXPAND3_(VELKOR_UI_EXPAND3_(VELKOR_UI_EXPAND3_(__VA_ARGS__))))
#define VELKOR_UI_EXPAND3_(...) \
    VELKOR_UI_EXPAND2_(VELKOR_UI_EXPAND2_(VELKOR_UI_EXPAND2_(VELKOR_UI_EXPAND2_(__VA_ARGS__))))
#define VELKOR_UI_EXPAND2_(...) \
    VELKOR_UI_EXPAND1_(VELKOR_UI_EXPAND1_(VELKOR_UI_EXPAND1_(VELKOR_UI_EXPAND1_(__VA_ARGS__))))
#define VELKOR_UI_EXPAND1_(...) __VA_ARGS__
#define VELKOR_UI_FOR_EACH_(macro, type, ...) \
    __VA_OPT__(VELKOR_UI_EXPAND_(VELKOR_UI_STEP_(macro, type, __VA_ARGS__)))
#define VELKOR_UI_STEP_(macro, type, first, ...) \
    macro(type, first) __VA_OPT__(VELKOR_UI_AGAIN_ VELKOR_UI_PARENS_(macro, type, __VA_ARGS__))
#define VELKOR_UI_AGAIN_() VELKOR_UI_STEP_
#define VELKOR_UI_ENTRY_(type, name) ::scripts::detail::Declare<#name>(c, &type::name);

#define VELKOR_UI_CLASS_(Type, isPage, ...)                                                             \
public:                                                                                                 \
    static const ::scripts::BehaviourClass& StaticClass() {                                             \
        static_assert(std::is_base_of_v<::scripts::UniPage, Type> == isPage,                            \
                      "a page uses VELKOR_PAGE, any other UniBehaviour VELKOR_BEHAVIOUR");              \
        static const ::scripts::BehaviourClass cls = [] {                                               \
            ::scripts::BehaviourClass c;                                                                \
            c.name = #Type;                                                                             \
            c.page = isPage;                                                                            \
            c.make = []() -> std::unique_ptr<::engine::Component> { return std::make_unique<Type>(); }; \
            VELKOR_UI_FOR_EACH_(VELKOR_UI_ENTRY_, Type, __VA_ARGS__)                                    \
            return c;                                                                                   \
        }();                                                                                            \
        return cls;                                                                                     \
    }                                                                                                   \
    const ::scripts::BehaviourClass& GetClass() const override {                                        \
        return StaticClass();                                                                           \
    }                                                                                                   \
                                                                                                        \
private:                                                                                                \
    inline static const bool velkorRegistered_ = ::scripts::RegisterBehaviourClass(&StaticClass)

// Inside the class of a page, followed by ";": its name, then its members, click handlers and
// receivers.
#define VELKOR_PAGE(Type, ...) VELKOR_UI_CLASS_(Type, true, __VA_ARGS__)
// Inside the class of a UniBehaviour that is no page.
#define VELKOR_BEHAVIOUR(Type, ...) VELKOR_UI_CLASS_(Type, false, __VA_ARGS__)
