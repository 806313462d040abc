// A small bar under the header while changes cannot be kept where they belong (the save file
// beside the program, or this browser's storage), and for a note about another window's changes.
// It never blocks the page.
import { createElement as h, useEffect, useState } from "react";
import { AlertTriangle, X } from "lucide-react";
import { getSaveStatus, onSaveStatusChange, saveStatusMessage } from "../../persistence/saveStatus.js";
import { dismissLoadNotice, getLoadNotices, onLoadNoticesChange } from "../../persistence/loadNotices.js";

const NOTICE = "mx-auto flex max-w-7xl items-start gap-2 px-4 py-2 text-sm";
const DISMISS = "rounded p-1 text-amber-300 hover:bg-amber-900 hover:text-amber-100";

export function SaveStatusBanner({ notice, onDismissNotice }) {
  const [status, setStatus] = useState(getSaveStatus);
  useEffect(() => onSaveStatusChange(setStatus), []);
  const [loadNotices, setLoadNotices] = useState(getLoadNotices);
  // A notice added between this render and the subscription (an effect of the root) is read too.
  useEffect(() => {
    setLoadNotices(getLoadNotices());
    return onLoadNoticesChange(setLoadNotices);
  }, []);
  const problem = saveStatusMessage(status);
  if (!problem && !notice && loadNotices.length === 0) return null;
  return h(
    "div",
    { className: "border-b border-amber-700/60 bg-amber-950/95 text-amber-100", role: "status", "aria-live": "polite" },
    problem
      ? h("p", { className: "mx-auto flex max-w-7xl items-start gap-2 px-4 py-2 text-sm", "data-save-problem": "" }, h(AlertTriangle, { className: "mt-0.5 text-amber-400" }), problem)
      : null,
    ...loadNotices.map((text) =>
      h(
        "p",
        { key: text, className: NOTICE, "data-load-notice": "" },
        h(AlertTriangle, { className: "mt-0.5 text-amber-400" }),
        h("span", { className: "flex-1" }, text),
        h("button", { type: "button", className: DISMISS, "aria-label": "Dismiss", onClick: () => dismissLoadNotice(text) }, h(X)),
      ),
    ),
    notice
      ? h(
          "p",
          { className: "mx-auto flex max-w-7xl items-start gap-2 px-4 py-2 text-sm", "data-window-notice": "" },
          h("span", { className: "flex-1" }, notice),
          h("button", { type: "button", className: "rounded p-1 text-amber-300 hover:bg-amber-900 hover:text-amber-100", "aria-label": "Dismiss", onClick: onDismissNotice }, h(X)),
        )
      : null,
  );
}
