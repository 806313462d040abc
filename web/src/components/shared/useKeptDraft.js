// A dialog's unsaved draft that outlives a reload of the page: state whose every change is also
// kept for the session, and that starts from the kept one when `revive` makes a draft of it.
import { useState } from "react";
import { dropDraft, keepDraft, readDraft } from "../../persistence/drafts.js";

/**
 * Like useState, for the draft kept under `name` (no keeping when `name` is empty). `revive`
 * turns the kept text's value back into a draft, or answers null for one it cannot take.
 * Answers [value, set, drop]: `set` takes a value or an updater; `drop` forgets the kept draft
 * (on save or discard) without changing the value.
 */
export function useKeptDraft(name, initial, revive = (kept) => kept) {
  const [value, setValue] = useState(() => {
    const kept = name ? readDraft(name) : null;
    const revived = kept === null ? null : revive(kept);
    if (revived !== null && revived !== undefined) return revived;
    return typeof initial === "function" ? initial() : initial;
  });
  const set = (next) =>
    setValue((current) => {
      const updated = typeof next === "function" ? next(current) : next;
      if (name) keepDraft(name, updated);
      return updated;
    });
  const drop = () => {
    if (name) dropDraft(name);
  };
  return [value, set, drop];
}
