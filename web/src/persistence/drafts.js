// What was typed into an open dialog and not yet saved, kept for this tab's session so a reload
// does not lose it. Session storage only: a draft is scratch, never part of the save, and a
// draft that cannot be kept or read is simply not there.
const PREFIX = "vaelmoor_draft_";

function sessionStore() {
  try {
    return globalThis.sessionStorage ?? null;
  } catch {
    return null;
  }
}

/** The kept draft under `name`, or null. */
export function readDraft(name) {
  try {
    const text = sessionStore()?.getItem(PREFIX + name);
    return text === null || text === undefined ? null : JSON.parse(text);
  } catch {
    return null;
  }
}

/** Keeps `value` under `name`; null or undefined lets the draft go. */
export function keepDraft(name, value) {
  try {
    if (value === null || value === undefined) sessionStore()?.removeItem(PREFIX + name);
    else sessionStore()?.setItem(PREFIX + name, JSON.stringify(value));
  } catch {
    // A full or refused session storage keeps nothing; the dialog works on as before.
  }
}

export const dropDraft = (name) => keepDraft(name, null);
