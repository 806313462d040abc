// "Create Item by Hand": a treasure the game master describes, added to the vault. Enter leaves
// a field for the next one instead of sending the form; in the text areas Shift+Enter starts a
// new line. Always mounted and told whether it is open, so its dialog keys are let go on close.
import { createElement as h } from "react";
import { DEFAULT_HAND_MADE_TYPE, HAND_MADE_TYPES } from "../../rules/items/treasure.js";
import { isRecord } from "../../rules/core/records.js";
import { dialogAttributes, useDialog } from "../shared/useDialog.js";
import { useKeptDraft } from "../shared/useKeptDraft.js";
import { BUTTON, BUTTON_PRIMARY, FIELD, LABEL } from "./ui.js";

const DIALOG = "treasure-hand-made";
const EMPTY_FORM = Object.freeze({ name: "", type: DEFAULT_HAND_MADE_TYPE, baseType: "", coins: "", effects: "", negativeEffects: "", lore: "" });

const FIELDS = "input, select, textarea, button";

// The fields as typed before a reload; anything but text is left out.
function revivedFields(kept) {
  if (!isRecord(kept)) return null;
  const fields = { ...EMPTY_FORM };
  for (const member of Object.keys(EMPTY_FORM)) if (typeof kept[member] === "string") fields[member] = kept[member];
  return fields;
}

function leaveOnEnter(multiline) {
  return (event) => {
    if (event.key !== "Enter" || (multiline && event.shiftKey)) return;
    event.preventDefault();
    const field = event.target;
    const all = [...(field.form?.querySelectorAll(FIELDS) ?? [])];
    const next = all[all.indexOf(field) + 1];
    if (next) next.focus();
    else field.blur();
  };
}

export function HandMadeForm({ isOpen, onSubmit, onClose }) {
  // What was typed outlives a reload; adding the item or closing the form lets it go.
  const [fields, setFields, dropDraft] = useKeptDraft("treasure_hand_made", EMPTY_FORM, revivedFields);
  const close = () => {
    dropDraft();
    onClose();
  };
  useDialog(isOpen, DIALOG, close);
  if (!isOpen) return null;
  const set = (member) => (event) => {
    const value = event.target.value;
    setFields((current) => ({ ...current, [member]: value }));
  };
  const input = (label, member, extra = {}) =>
    h("label", { className: LABEL }, label,
      h("input", { className: FIELD, value: fields[member], onChange: set(member), onKeyDown: leaveOnEnter(false), ...extra }));
  const area = (label, member, placeholder) =>
    h("label", { className: LABEL }, label,
      h("textarea", { className: `${FIELD} min-h-20`, rows: 3, placeholder, value: fields[member], onChange: set(member), onKeyDown: leaveOnEnter(true) }));
  return h(
    "div",
    { className: "fixed inset-0 z-40 flex items-center justify-center bg-black/70 p-3", onClick: (event) => { if (event.target === event.currentTarget) close(); } },
    h(
      "form",
      {
        ...dialogAttributes(DIALOG),
        role: "dialog",
        "aria-modal": "true",
        "aria-label": "Create Item by Hand",
        noValidate: true,
        className: "flex max-h-full w-full max-w-lg flex-col overflow-hidden rounded-2xl border border-stone-700 bg-stone-900 shadow-2xl",
        onSubmit: (event) => {
          event.preventDefault();
          if (onSubmit(fields)) dropDraft();
        },
      },
      h(
        "div",
        { className: "flex items-center justify-between border-b border-stone-800 px-4 py-3" },
        h("h3", { className: "text-lg font-bold text-amber-100" }, "Create Item by Hand"),
        h("button", { type: "button", className: "rounded-md px-2 text-2xl leading-none text-stone-400 hover:text-stone-100", "aria-label": "Close", "data-dialog-close": "", onClick: close }, "×"),
      ),
      h(
        "div",
        { className: "flex flex-col gap-3 overflow-y-auto px-4 py-4", "data-modal-body": "" },
        input("Name", "name", { "data-autofocus": "", placeholder: "Moonlit Compass" }),
        h(
          "div",
          { className: "grid gap-3 sm:grid-cols-2" },
          h("label", { className: LABEL }, "Type",
            h("select", { className: FIELD, value: fields.type, onChange: set("type") }, HAND_MADE_TYPES.map((type) => h("option", { key: type, value: type }, type)))),
          input("Base Object", "baseType", { placeholder: "Compass" }),
        ),
        // Plain text: any entry is taken (a negative or unreadable one counts as 0), never held
        // up by the browser's own checks.
        input("Coin Value", "coins", { inputMode: "decimal", placeholder: "0" }),
        area("Magical Properties", "effects", "One property per line"),
        area("Negative Effects", "negativeEffects", "One effect per line"),
        area("Lore / Notes", "lore", "Where it was found, who made it"),
      ),
      h(
        "div",
        { className: "flex justify-end gap-2 border-t border-stone-800 px-4 py-3" },
        h("button", { type: "button", className: BUTTON, onClick: close }, "Cancel"),
        h("button", { type: "submit", className: BUTTON_PRIMARY }, "Add to Vault"),
      ),
    ),
  );
}
