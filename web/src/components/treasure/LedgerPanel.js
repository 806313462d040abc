// "Vault Ledger": one button per stored treasure. A long vault is drawn as a window of rows
// around the scrolled position, with spacers for the rest, so a click in a vault of hundreds of
// treasures costs about what it costs in a small one.
import { createElement as h, useEffect, useState } from "react";
import { listOf } from "../../rules/core/records.js";
import { treasureTitle, typeIcon } from "../../rules/items/treasure.js";
import { BUTTON_DANGER, PANEL, PANEL_TITLE } from "./ui.js";

// Each row is exactly this tall (the stylesheet holds .treasure-ledger-entry to it).
export const LEDGER_ROW_PX = 56;
// Rows drawn: the visible ones (the list is at most 32rem tall) and some above and below.
export const LEDGER_WINDOW_ROWS = 28;
const ROWS_ABOVE = 8;

function ledgerRow(entry, active, onSelect) {
  return h(
    "li",
    { key: entry.id, style: { height: `${LEDGER_ROW_PX}px` } },
    h(
      "button",
      { type: "button", className: active ? "treasure-ledger-entry active" : "treasure-ledger-entry", "aria-current": active ? "true" : "false", "data-vault-entry": entry.id, onClick: () => onSelect(entry.id) },
      h("span", { className: "treasure-ledger-icon", "aria-hidden": "true" }, typeIcon(entry.itemType)),
      h(
        "span",
        { className: "min-w-0 flex-1" },
        h("span", { className: "treasure-ledger-title" }, treasureTitle(entry)),
        h("span", { className: "treasure-ledger-meta" }, `${entry.itemType || "Treasure"} · ${entry.baseType || "Custom"}`),
      ),
    ),
  );
}

// On a narrow screen the treasure on show sits above the ledger: a pick scrolls the page up to
// it, below the sticky header, unless its title is already in sight.
function revealPicked() {
  const doc = globalThis.document;
  const view = globalThis.window;
  const panel = doc?.querySelector(".treasure-current");
  if (!panel || typeof view?.scrollBy !== "function") return;
  const title = (panel.querySelector(".treasure-title") ?? panel).getBoundingClientRect();
  const cover = doc.querySelector("header.sticky")?.getBoundingClientRect().bottom ?? 0;
  if (title.top >= cover && title.bottom <= view.innerHeight) return;
  view.scrollBy(0, panel.getBoundingClientRect().top - cover - 12);
}

const spacer = (key, rows) => (rows > 0 ? h("li", { key, "aria-hidden": "true", style: { height: `${rows * LEDGER_ROW_PX}px` } }) : null);

export function LedgerPanel({ vault, activeId, onSelect, onClear }) {
  const entries = listOf(vault).filter((entry) => entry && typeof entry === "object");
  const [firstRow, setFirstRow] = useState(0);
  // Where the list was scrolled to, and the list element it was measured on: a list drawn anew
  // (the view shown again) is put back there, with the rows drawn for that place.
  const [kept] = useState(() => ({ list: null, scrollTop: 0, reveal: false }));
  if (entries.length === 0) kept.scrollTop = 0;
  useEffect(() => {
    const list = globalThis.document?.querySelector("[data-ledger-list]");
    if (list && list !== kept.list) {
      kept.list = list;
      if (kept.scrollTop > 0) list.scrollTop = kept.scrollTop;
    }
    if (kept.reveal) {
      kept.reveal = false;
      revealPicked();
    }
  });
  const pick = (id) => {
    // The one on show already: no drawing follows, so it is brought into sight at once.
    if (id === activeId) revealPicked();
    else kept.reveal = true;
    onSelect(id);
  };
  const start = Math.max(0, Math.min(firstRow, entries.length - LEDGER_WINDOW_ROWS));
  const end = Math.min(entries.length, start + LEDGER_WINDOW_ROWS);
  const onScroll = (event) => {
    kept.scrollTop = event.currentTarget.scrollTop;
    const row = Math.max(0, Math.floor(kept.scrollTop / LEDGER_ROW_PX) - ROWS_ABOVE);
    // Only a move to another window of rows draws the page again.
    if (row !== firstRow) setFirstRow(row);
  };
  return h(
    "aside",
    { className: `${PANEL} treasure-ledger`, "aria-label": "Vault Ledger" },
    h(
      "div",
      { className: "mb-3 flex items-baseline justify-between gap-2" },
      h("h3", { className: `${PANEL_TITLE} mb-0` }, "Vault Ledger"),
      h("span", { className: "text-xs text-stone-400", "data-vault-count": "" }, `${entries.length} stored`),
    ),
    entries.length === 0
      ? h("p", { className: "text-sm text-stone-400" }, "No treasure stored yet.")
      : h(
          "ul",
          { className: "treasure-ledger-list", "data-ledger-list": "", onScroll },
          spacer("above", start),
          entries.slice(start, end).map((entry) => ledgerRow(entry, entry.id === activeId, pick)),
          spacer("below", entries.length - end),
        ),
    entries.length > 0 ? h("button", { type: "button", className: `${BUTTON_DANGER} mt-3 w-full`, onClick: onClear }, "Clear Vault") : null,
  );
}
