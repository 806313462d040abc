// The header's Undo and Redo buttons, and Ctrl+Z / Ctrl+Shift+Z (Cmd on macOS, Ctrl+Y too)
// while the focus is not in a text field, where the keys belong to the text, and no modal
// screen is open.
import { createElement as h, useEffect, useState } from "react";

const BUTTON =
  "inline-flex items-center gap-1 whitespace-nowrap rounded-md border border-stone-700 bg-stone-900 px-2 py-1 text-xs font-medium text-stone-200 transition-colors hover:border-amber-600 hover:text-amber-100 disabled:cursor-not-allowed disabled:border-stone-800 disabled:bg-stone-950 disabled:text-stone-500 disabled:hover:border-stone-800 disabled:hover:text-stone-500";

const TEXT_INPUT_TYPES = new Set(["", "text", "search", "email", "url", "tel", "password", "number", "date", "time", "datetime-local", "month", "week"]);

/** Whether the keys typed at `element` edit text there. */
export function isTextField(element) {
  if (!element || typeof element !== "object") return false;
  const tag = String(element.tagName || "").toLowerCase();
  if (tag === "textarea" || tag === "select") return true;
  if (tag === "input") return TEXT_INPUT_TYPES.has(String(element.getAttribute?.("type") || "").toLowerCase());
  return element.isContentEditable === true || element.getAttribute?.("contenteditable") === "true";
}

/** Which history step a key press asks for: "undo", "redo" or null. */
export function undoKeyOf(event) {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  const key = String(event.key || "").toLowerCase();
  if (key === "z") return event.shiftKey ? "redo" : "undo";
  if (key === "y" && !event.shiftKey) return "redo";
  return null;
}

/** Listens for the undo keys on the document; `history` is read afresh at every press. */
export function useUndoKeys(history) {
  const [holder] = useState(() => ({ history }));
  holder.history = history;
  useEffect(() => {
    const doc = globalThis.document;
    const onKey = (event) => {
      const step = undoKeyOf(event);
      if (!step || event.defaultPrevented || isTextField(event.target)) return;
      // An open modal screen works on the record it was opened with: the roster waits for it.
      if (doc.querySelector('[aria-modal="true"]')) return;
      event.preventDefault();
      if (step === "undo") holder.history.onUndo();
      else holder.history.onRedo();
    };
    doc.addEventListener("keydown", onKey);
    return () => doc.removeEventListener("keydown", onKey);
  }, []);
}

export function HistoryButtons({ history }) {
  if (!history) return null;
  const { titles, onUndo, onRedo } = history;
  const button = (label, glyph, title, enabled, onClick) =>
    h(
      "button",
      { type: "button", className: BUTTON, title, disabled: !enabled, onClick: enabled ? onClick : undefined },
      h("span", { "aria-hidden": "true", className: "text-sm leading-none" }, glyph),
      label,
    );
  return h(
    "div",
    { className: "flex items-center gap-1", role: "group", "aria-label": "Undo and redo" },
    button("Undo", "\u21B6", titles.undo, titles.canUndo, onUndo),
    button("Redo", "\u21B7", titles.redo, titles.canRedo, onRedo),
  );
}
