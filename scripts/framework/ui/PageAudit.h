#pragma once
// The check that a page's template and its class fit each other, for tests: one over a page built
// in code, one that opens a page from its template as UniPage::Show does, and one over every
// registered page. Each problem is one line naming the page and the name at fault:
//   - a member that the class lists but no node fills ("成员_txtLevel没有节点");
//   - a "_" node whose member the class lacks ("节点_txtLevle没有成员");
//   - an "@" node whose handler the class lacks ("节点btnFigt@没有处理ClickBtnFigt");
//   - a click handler that the class lists but no "@" node calls ("ClickBtnFight没有按钮");
//   - a label laid across a kit piece (a sliced picture of imgs/common/) on one line whose text
//     is wider than the room the piece leaves it, after buttons have grown to their labels
//     ("节点dialog/chip/txt的文字“元宝 500”宽98，文字区只有80"); only by opening the page.
//   - a node path that the page's code asked for (NodeAt) and that found nothing, in
//     this run so far ("路径scrollView/content/list没有节点").
// Nodes inside a page that carries its own page class are that page's business.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ui/UniPage.h"

namespace scripts {

// The problems of a page as binding left it.
std::vector<std::string> AuditPage(const UniPage& page);
// The labels under `root` that do not fit their kit piece, after a layout pass.
std::vector<std::string> AuditTextFit(engine::Node root, std::string_view pageName);
// Opens the page `name` (a new, transparent instance, through PageServices), audits it, lets it
// start as the next frame would (so that the node paths its start reads are tried) and destroys it.
// A page that does not open is one problem.
std::vector<std::string> AuditPage(std::string_view name);
// Every registered page class, by name, with its problems; pages without problems are left out.
std::map<std::string, std::vector<std::string>> AuditPages();

// The smallest type that reads at every window size: the canvas drawn into a window 1000 pixels
// wide shows at 1000/1280 of its size, and text below 16 pixels on screen is hard to read there.
constexpr float kLeastReadableTextHeight = 16 * 1280.f / 1000.f;
// The labels under `root`, shown or not, whose type is drawn smaller than `least` canvas pixels
// (their font size times the scale of the nodes above them), one line each
// ("PageShop: 节点bg/txtTip的文字“限购”字高18，小于20.5"). Empty labels are left out.
std::vector<std::string> AuditSmallText(engine::Node root, std::string_view pageName,
                                        float least = kLeastReadableTextHeight);
// Opens every registered page as AuditPage does, lets `settle` run (frames, so that a page that
// pops in reaches its size) and lists its small texts, as it opened if it closed itself meanwhile;
// pages without any are left out.
std::map<std::string, std::vector<std::string>> SmallTextOfPages(const std::function<void()>& settle,
                                                                 float least = kLeastReadableTextHeight);

}  // namespace scripts
