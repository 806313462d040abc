// The frame the character-building screens share: a modal dialog that takes focus when it opens,
// keeps Tab inside, and closes on Escape or a click outside, asking first once something was
// chosen. Header, scrolling body and footer stay apart, so the footer never hides content.
import { createElement as h } from "react";
import { X } from "lucide-react";
import { confirmWith } from "../../rules/core/ask.js";
import { useDialog } from "../shared/useDialog.js";

const FOCUSABLE = 'button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex="0"]';

// Literal class strings: the stylesheet build only sees whole names.
export const BUTTON =
  "inline-flex items-center justify-center gap-1.5 rounded-lg border border-stone-700 bg-stone-800 px-3 py-1.5 text-sm font-medium text-stone-200 transition-colors hover:border-stone-500 hover:bg-stone-700 disabled:cursor-not-allowed disabled:opacity-40";
export const BUTTON_PRIMARY =
  "inline-flex items-center justify-center gap-1.5 rounded-lg border border-amber-500 bg-amber-600 px-4 py-1.5 text-sm font-semibold text-stone-950 transition-colors hover:bg-amber-500 disabled:cursor-not-allowed disabled:opacity-40";
export const CHOICE = "rounded-lg border border-stone-700 bg-stone-800/70 px-3 py-2 text-left text-sm text-stone-200 transition-colors hover:border-amber-600 disabled:cursor-not-allowed disabled:opacity-40";
export const CHOICE_ON = "rounded-lg border border-amber-500 bg-amber-900/40 px-3 py-2 text-left text-sm font-semibold text-amber-100";
export const SECTION_TITLE = "mb-2 text-xs font-bold uppercase tracking-widest text-amber-500";
export const FIELD =
  "w-full rounded-lg border border-stone-700 bg-stone-950 px-3 py-2 text-sm text-stone-100 outline-none focus:border-amber-500";

/** A choice button that shows whether it is the chosen one. */
export function choiceButton({ key, on, disabled, onClick, label, detail, title }) {
  return h(
    "button",
    {
      key,
      type: "button",
      className: on ? CHOICE_ON : CHOICE,
      "aria-pressed": on ? "true" : "false",
      disabled: Boolean(disabled),
      title,
      onClick,
    },
    h("span", { className: "block" }, label),
    detail ? h("span", { className: "mt-0.5 block text-xs font-normal text-stone-400" }, detail) : null,
  );
}

function focusables(dialog) {
  return [...dialog.querySelectorAll(FOCUSABLE)].filter((element) => !element.closest("[hidden]"));
}

/** Closes at once, or after a yes when `dirty` and a question is given. */
export function askingClose({ dirty, question, onClose }) {
  return () => {
    if (dirty && question && !confirmWith(question)) return;
    onClose();
  };
}

/** After the body changed (a new step), focus and scroll go to its start. */
export function focusFirstInBody(id) {
  setTimeout(() => {
    const dialog = globalThis.document?.getElementById(id);
    const body = dialog?.querySelector("[data-modal-body]");
    if (!body) return;
    body.scrollTop = 0;
    focusables(body)[0]?.focus();
  }, 0);
}

/**
 * The keyboard behaviour of the shared dialogs (focus in, Tab kept inside, Escape, focus back to
 * the opener), for a screen that stays mounted while closed: the hook lives in the screen, the
 * frame carries the `data-dialog` mark it looks for.
 */
export function useModalBehaviour(isOpen, id, onRequestClose) {
  useDialog(isOpen, id, onRequestClose);
}

/**
 * @param {object} props
 * @param {string} props.id the dialog's element id; the title is `${id}-title`
 * @param {string} props.title
 * @param {*} [props.subtitle]
 * @param {*} [props.headerActions]
 * @param {*} props.children the body
 * @param {*} [props.footer]
 * @param {() => void} props.onRequestClose the close button and a click outside
 * @param {string} [props.width] a max-width class
 */
export function modalFrame({ id, title, subtitle, headerActions, children, footer, onRequestClose, width = "max-w-5xl" }) {
  return h(
    "div",
    {
      className: "fixed inset-0 z-50 flex items-center justify-center bg-black/75 p-2 sm:p-4",
      onClick: (event) => {
        if (event.target === event.currentTarget) onRequestClose();
      },
    },
    h(
      "div",
      {
        id,
        "data-dialog": id,
        role: "dialog",
        "aria-modal": "true",
        "aria-labelledby": `${id}-title`,
        className: `flex max-h-full w-full ${width} flex-col overflow-hidden rounded-2xl border border-stone-700 bg-stone-900 text-stone-100 shadow-2xl shadow-black/60`,
      },
      // The close button sits in the corner; the header's own actions wrap below the title on
      // narrow screens instead of running over it.
      h(
        "div",
        { className: "relative flex flex-wrap items-start gap-x-3 gap-y-2 border-b border-stone-800 bg-stone-950/60 py-3 pl-4 pr-12 sm:pl-5" },
        h(
          "div",
          { className: "min-w-0 basis-full sm:basis-auto sm:flex-1" },
          h("h2", { id: `${id}-title`, className: "text-lg font-bold tracking-wide text-amber-100 sm:text-xl" }, title),
          subtitle ? h("div", { className: "mt-1 text-sm text-stone-400" }, subtitle) : null,
        ),
        headerActions ? h("div", { className: "flex flex-wrap items-center gap-2" }, headerActions) : null,
        h(
          "button",
          {
            type: "button",
            className: "absolute right-2 top-2 rounded-lg p-2 text-xl text-stone-400 hover:bg-stone-800 hover:text-stone-100",
            title: "Close",
            "aria-label": "Close",
            "data-dialog-close": "",
            onClick: onRequestClose,
          },
          h(X, null),
        ),
      ),
      h("div", { "data-modal-body": "", className: "min-h-0 flex-1 overflow-y-auto px-4 py-4 sm:px-5" }, children),
      footer
        ? h("div", { className: "flex flex-wrap items-center justify-end gap-2 border-t border-stone-800 bg-stone-950/60 px-4 py-3 sm:px-5" }, footer)
        : null,
    ),
  );
}
