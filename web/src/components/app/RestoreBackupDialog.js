// "Restore from Backup": the sync services' conflict copies beside the save file, then the
// program's dated backups of it, newest first; choosing a readable one takes back what the
// roster and the vault lack, and asks before it replaces what they hold with other content.
import { createElement as h, useEffect, useState } from "react";
import { BUTTON, modalFrame, useModalBehaviour } from "../creator/ModalFrame.js";
import {
  LOADING_BACKUPS, NOTHING_TO_RESTORE, NO_BACKUPS, RESTORE_CHOICES, RESTORE_INTRO, RESTORE_TITLE, UNREADABLE_BACKUP,
  applyRestore, describeBackup, fetchBackup, listBackups, prepareRestore, restoreChangesSomething,
} from "../../persistence/hostBackups.js";
import { tell } from "../../rules/core/ask.js";

const DIALOG_ID = "restore-backup";
const ROW = "flex w-full flex-col items-start gap-0.5 rounded-lg border border-stone-700 bg-stone-800/70 px-3 py-2 text-left text-sm text-stone-200 transition-colors hover:border-amber-600 disabled:cursor-wait disabled:opacity-60";
const ROW_CONFLICT = ROW.replace("border-stone-700", "border-amber-800/80");
const ROW_UNREADABLE = "flex w-full flex-col items-start gap-0.5 rounded-lg border border-red-900/70 bg-stone-950 px-3 py-2 text-left text-sm text-stone-400";

/** Props: isOpen, onClose, onRestored () once a restore was committed. */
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
  // Once the list is in, the keyboard starts on the first copy that can be added.
  useEffect(() => {
    if (state.phase === "list") globalThis.document?.querySelector(`[data-dialog="${DIALOG_ID}"] li button`)?.focus();
  }, [state.phase]);
  if (!isOpen) return null;

  const finish = (prepared, replace) => {
    let message;
    try {
      message = applyRestore(prepared, replace);
    } catch (error) {
      setState({ ...state, phase: "list", busy: null, prepared: null });
      tell(error.message);
      return;
    }
    close();
    tell(message);
    onRestored?.();
  };
  const choose = async (entry) => {
    setState({ ...state, busy: entry.name });
    let prepared;
    try {
      prepared = prepareRestore(await fetchBackup(entry.name));
    } catch (error) {
      setState({ ...state, busy: null });
      tell(error.message);
      return;
    }
    if (prepared.needsChoice) {
      setState({ ...state, busy: null, phase: "choose", prepared, chosen: entry.name });
      return;
    }
    if (!restoreChangesSomething(prepared.plan, false)) {
      setState({ ...state, busy: null });
      tell(NOTHING_TO_RESTORE);
      return;
    }
    finish(prepared, false);
  };

  let body;
  if (state.phase === "choose") {
    body = choiceBody(state, {
      replace: () => finish(state.prepared, true),
      keep: () => finish(state.prepared, false),
      cancel: () => setState({ ...state, phase: "list", prepared: null }),
    });
  } else if (state.phase === "error") {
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
        {
          className: "space-y-1.5",
          "aria-label": state.backups.some((entry) => entry.conflictCopy) ? "Conflict copies, then backups, newest first" : "Backups, newest first",
        },
        state.backups.map((entry) =>
          h(
            "li",
            { key: entry.name, "data-conflict-copy": entry.conflictCopy ? "" : undefined },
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
                  { type: "button", className: entry.conflictCopy ? ROW_CONFLICT : ROW, disabled: Boolean(state.busy), onClick: () => choose(entry) },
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

const nameOf = (record) => record?.customName || record?.name || "Unnamed";

function group(title, names, testId) {
  if (names.length === 0) return null;
  return h(
    "div",
    { "data-restore-group": testId },
    h("p", { className: "text-sm font-semibold text-stone-200" }, `${title} (${names.length})`),
    h("ul", { className: "ml-4 list-disc text-sm text-stone-300" }, names.map((name, index) => h("li", { key: `${index}-${name}` }, name))),
  );
}

// What the chosen backup would add, bring back and replace, and the three answers.
function choiceBody(state, answer) {
  const { characters, vault } = state.prepared.plan;
  return h(
    "div",
    { className: "space-y-3", "data-restore-choice": "" },
    h("p", { className: "break-all text-sm text-stone-400" }, state.chosen),
    group("Would add", characters.add.map(nameOf), "add"),
    group("Would bring back (deleted since)", characters.bringBack.map(nameOf), "bring-back"),
    group("Would replace (same character, other content)", characters.replace.map(([mine]) => nameOf(mine)), "replace"),
    group("Vault items it would add", vault.add.map(nameOf), "vault-add"),
    group("Vault items it would replace", vault.replace.map(([mine]) => nameOf(mine)), "vault-replace"),
    h(
      "div",
      { className: "flex flex-wrap gap-2 pt-1" },
      h("button", { type: "button", className: BUTTON, onClick: answer.replace }, RESTORE_CHOICES.replace),
      h("button", { type: "button", className: BUTTON, onClick: answer.keep }, RESTORE_CHOICES.keep),
      h("button", { type: "button", className: BUTTON, onClick: answer.cancel }, RESTORE_CHOICES.cancel),
    ),
  );
}
