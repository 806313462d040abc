// The treasure on show: its title and facts, the rename form, its properties, dangers, lore and
// roll audit, and what can be done with it (give it to a character, copy it, delete it).
import { createElement as h, useState } from "react";
import { listOf } from "../../rules/core/records.js";
import { historyText, treasureTitle, typeIcon } from "../../rules/items/treasure.js";
import { BUTTON, BUTTON_DANGER, BUTTON_PRIMARY, FIELD, LABEL, PANEL, PANEL_TITLE } from "./ui.js";

const texts = (value) => listOf(value).filter((text) => typeof text === "string" && text !== "");

function fact(label, value) {
  return h("div", { key: label, className: "treasure-fact" }, h("dt", null, label), h("dd", null, value));
}

function listSection(title, items, danger) {
  if (items.length === 0) return null;
  return h(
    "section",
    { className: danger ? "treasure-danger" : "treasure-properties" },
    h("h4", { className: PANEL_TITLE }, title),
    h("ul", { className: "flex flex-col gap-1.5" }, items.map((text, index) => h("li", { key: index }, text))),
  );
}

function emptyPanel() {
  return h(
    "div",
    { className: `${PANEL} treasure-empty` },
    h("div", { className: "text-5xl", "aria-hidden": "true" }, "⚱"),
    h("p", { className: "text-lg font-semibold text-amber-100" }, "The vault awaits"),
    h("p", { className: "text-sm text-stone-400" }, "Generate a treasure or create one by hand."),
  );
}

function renameForm({ renameText, onRenameText, onRename, onRenameCancel }) {
  return h(
    "form",
    { className: "mt-3 flex gap-2", onSubmit: (event) => { event.preventDefault(); onRename(); } },
    h("input", {
      className: FIELD,
      "aria-label": "Rename treasure",
      value: renameText,
      onChange: (event) => onRenameText(event.target.value),
      onKeyDown: (event) => {
        if (event.key !== "Escape") return;
        event.preventDefault();
        onRenameCancel();
        event.target.blur();
      },
    }),
    h("button", { type: "submit", className: BUTTON }, "Rename"),
  );
}

// The roll records are drawn only while the audit is open.
function rollAudit(entry, open, setOpen) {
  const rolls = listOf(entry.rollLog);
  if (rolls.length === 0) return null;
  return h(
    "section",
    { className: "treasure-audit" },
    h("button", { type: "button", className: "text-sm font-semibold text-amber-300 hover:text-amber-200", "aria-expanded": open ? "true" : "false", onClick: () => setOpen(!open) },
      `${open ? "▾" : "▸"} 🎲 Roll Audit (${rolls.length})`),
    open
      ? h("ol", { className: "mt-2 flex flex-col gap-1 text-xs text-stone-400" },
          rolls.map((roll, index) => h("li", { key: index }, h("span", { className: "font-semibold text-stone-300" }, `${roll?.tableName ?? ""}: `), roll?.outcome ?? "")))
      : null,
  );
}

function transferControls({ characters, targetId, onTarget, onMove }) {
  const known = characters.some((character) => character?.id === targetId);
  return h(
    "div",
    { className: "flex flex-col gap-2 sm:flex-row sm:items-end" },
    h(
      "label",
      { className: `${LABEL} flex-1` },
      "Give to character",
      h(
        "select",
        { className: FIELD, value: known ? targetId : "", onChange: (event) => onTarget(event.target.value) },
        known ? null : h("option", { key: "", value: "", disabled: true }, "Choose a character"),
        characters.map((character) =>
          h("option", { key: character.id, value: character.id }, `${character.name} · Lv ${character.totalLevel ?? 1}`)),
      ),
    ),
    h("button", { type: "button", className: BUTTON_PRIMARY, onClick: onMove }, "Move to Character"),
  );
}

export function EntryPanel(props) {
  const { entry, onCopy, onDelete } = props;
  const [auditOpen, setAuditOpen] = useState(false);
  if (!entry) return emptyPanel();
  const history = historyText(entry);
  const facts = [
    fact("Type", entry.itemType || "Treasure"),
    fact("Base Object", entry.baseType || "Custom item"),
    entry.valueText ? fact("Coin Value", entry.valueText) : null,
    history ? fact("History", history) : null,
  ];
  return h(
    "article",
    { className: `${PANEL} treasure-current`, "aria-label": "Current treasure" },
    h("p", { className: "treasure-kicker" }, `${entry.itemType || "Treasure"} · ${entry.baseType || "Custom item"}`),
    h(
      "div",
      { className: "flex items-start gap-3" },
      h("span", { className: "treasure-icon", "aria-hidden": "true" }, typeIcon(entry.itemType)),
      h(
        "div",
        { className: "min-w-0" },
        h("h3", { className: "treasure-title" }, treasureTitle(entry)),
        entry.coreName ? h("p", { className: "text-sm text-stone-400" }, `Core: ${entry.coreName}`) : null,
      ),
    ),
    renameForm(props),
    h("dl", { className: "treasure-facts" }, facts),
    listSection("Properties & Magical Attributes", texts(entry.effects), false),
    listSection("⚠ Dangerous Side Effects", texts(entry.negativeEffects), true),
    entry.lore ? h("section", { className: "treasure-lore" }, h("h4", { className: PANEL_TITLE }, "Lore"), h("p", null, entry.lore)) : null,
    rollAudit(entry, auditOpen, setAuditOpen),
    h(
      "div",
      { className: "mt-4 flex flex-col gap-3 border-t border-stone-800 pt-4" },
      transferControls(props),
      h(
        "div",
        { className: "flex flex-wrap gap-2" },
        h("button", { type: "button", className: BUTTON, onClick: onCopy }, "Copy Markdown"),
        h("button", { type: "button", className: BUTTON_DANGER, onClick: onDelete }, "Delete from Vault"),
      ),
    ),
  );
}
