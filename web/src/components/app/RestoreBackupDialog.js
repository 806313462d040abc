// "Restore from Backup": the program's dated backups of its save file, newest first; choosing a
// readable one adds its characters (and treasures) through the import rules.
import { createElement as h, useEffect, useState } from "react";
import { BUTTON, modalFrame, useModalBehaviour } from "../creator/ModalFrame.js";
import {
  LOADING_BACKUPS, NO_BACKUPS, RESTORE_INTRO, RESTORE_TITLE, UNREADABLE_BACKUP, describeBackup, listBackups, restoreBackup,
} from "../../persistence/hostBackups.js";
import { tell } from "../../rules/core/ask.js";

const DIALOG_ID = "restore-backup";
const ROW = "flex w-full flex-col items-start gap-0.5 rounded-lg border border-stone-700 bg-stone-800/70 px-3 py-2 text-left text-sm text-stone-200 transition-colors hover:border-amber-600 disabled:cursor-wait disabled:opacity-60";
const ROW_UNREADABLE = "flex w-full flex-col items-start gap-0.5 rounded-lg border border-red-900/70 bg-stone-950 px-3 py-2 text-left text-sm text-stone-400";

/** Props: isOpen, onClose, onRestored (undo label, vault before), after the import stored its characters. */
export function RestoreBackupDialog({ isOpen, onClose, onRestored }) {
  const [state, setState] = useState({ phase: "closed" });
  const [holder] = useState(() => ({ request: 0 }));
  const close = () => onClose?.();
  useModalBehaviour(Boolean(isOpen), DIALOG_ID, close);

  const load = () => {
    const request = ++holder.request;
    setState({ phase: "loading" });
    listBackups().then(
      (backups) => request === holder.request && setState({ phase: "list", backups }),
      (error) => request === holder.request && setState({ phase: "error", message: error.message }),
    );
  };
  useEffect(() => {
    if (isOpen) load();
    else holder.request += 1;
  }, [isOpen]);
  // Once the list is in, the keyboard starts on the newest backup that can be added.
  useEffect(() => {
    if (state.phase === "list") globalThis.document?.querySelector(`[data-dialog="${DIALOG_ID}"] li button`)?.focus();
  }, [state.phase]);
  if (!isOpen) return null;

  const choose = async (entry) => {
    setState({ ...state, busy: entry.name });
    let result;
    try {
      result = await restoreBackup(entry.name);
    } catch (error) {
      setState({ ...state, busy: null });
      tell(error.message);
      return;
    }
    close();
    tell(result.message);
    onRestored?.(result.label, result.vaultBefore);
  };

  let body;
  if (state.phase === "error") {
    body = h(
      "div",
      { className: "space-y-3" },
      h("p", { className: "text-sm text-red-200", role: "alert" }, state.message),
      h("button", { type: "button", className: BUTTON, onClick: load }, "Try again"),
    );
  } else if (state.phase !== "list") {
    body = h("p", { className: "text-sm text-stone-400", role: "status" }, LOADING_BACKUPS);
  } else if (state.backups.length === 0) {
    body = h("p", { className: "text-sm text-stone-300" }, NO_BACKUPS);
  } else {
    body = h(
      "div",
      { className: "space-y-3" },
      h("p", { className: "text-sm text-stone-400" }, RESTORE_INTRO),
      h(
        "ul",
        { className: "space-y-1.5", "aria-label": "Backups, newest first" },
        state.backups.map((entry) =>
          h(
            "li",
            { key: entry.name },
            entry.unreadable
              ? h(
                  "div",
                  { className: ROW_UNREADABLE, "data-unreadable": "" },
                  h("span", { className: "break-all font-medium" }, entry.name),
                  h("span", { className: "text-xs" }, describeBackup(entry)),
                  h("span", { className: "text-xs text-red-300" }, UNREADABLE_BACKUP),
                )
              : h(
                  "button",
                  { type: "button", className: ROW, disabled: Boolean(state.busy), onClick: () => choose(entry) },
                  h("span", { className: "break-all font-semibold text-stone-100" }, entry.name),
                  h("span", { className: "text-xs text-stone-400" }, state.busy === entry.name ? "Adding…" : describeBackup(entry)),
                ),
          ),
        ),
      ),
    );
  }
  return modalFrame({
    id: DIALOG_ID,
    title: RESTORE_TITLE,
    width: "max-w-lg",
    onRequestClose: close,
    children: body,
    footer: h("button", { type: "button", className: BUTTON, onClick: close }, "Close"),
  });
}
