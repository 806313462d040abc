// "Vault Ledger": one button per stored treasure. A long vault is drawn as a window of rows
// around the scrolled position, with spacers for the rest, so a click in a vault of hundreds of
// treasures costs about what it costs in a small one.
import { createElement as h, useState } from "react";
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

const spacer = (key, rows) => (rows > 0 ? h("li", { key, "aria-hidden": "true", style: { height: `${rows * LEDGER_ROW_PX}px` } }) : null);

export function LedgerPanel({ vault, activeId, onSelect, onClear }) {
  const entries = listOf(vault).filter((entry) => entry && typeof entry === "object");
  const [firstRow, setFirstRow] = useState(0);
  const start = Math.max(0, Math.min(firstRow, entries.length - LEDGER_WINDOW_ROWS));
  const end = Math.min(entries.length, start + LEDGER_WINDOW_ROWS);
  const onScroll = (event) => {
    const row = Math.max(0, Math.floor(event.currentTarget.scrollTop / LEDGER_ROW_PX) - ROWS_ABOVE);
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
          { className: "treasure-ledger-list", onScroll },
          spacer("above", start),
          entries.slice(start, end).map((entry) => ledgerRow(entry, entry.id === activeId, onSelect)),
          spacer("below", entries.length - end),
        ),
    entries.length > 0 ? h("button", { type: "button", className: `${BUTTON_DANGER} mt-3 w-full`, onClick: onClear }, "Clear Vault") : null,
  );
}
