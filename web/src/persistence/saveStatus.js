// Where the player's changes are kept when something refuses them: the save file beside the
// program that cannot be written, or this browser's storage that is full. One status per page,
// read by the banner; every success clears its own problem.

let status = Object.freeze({ fileProblem: null, storageRefused: false });
const listeners = new Set();

function update(next) {
  if (next.fileProblem === status.fileProblem && next.storageRefused === status.storageRefused) return;
  status = Object.freeze(next);
  for (const listener of listeners) listener(status);
}

export const getSaveStatus = () => status;

/** Calls `listener` with the new status on every change; returns the function that stops it. */
export function onSaveStatusChange(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export const reportFileWritten = () => update({ ...status, fileProblem: null });
export const reportFileProblem = (reason) => update({ ...status, fileProblem: String(reason || UNKNOWN_REASON) });
export const reportStorageWritten = () => update({ ...status, storageRefused: false });
export const reportStorageRefused = () => update({ ...status, storageRefused: true });

export const UNKNOWN_REASON = "the program gave no reason";
export const OTHER_FOLDER_REASON = "the program now serves the save file of another folder";
export const HOST_UNREACHABLE_REASON = "the program is not running or cannot be reached";

/** What the banner says for a status, or null when everything is kept as it should be. */
export function saveStatusMessage({ fileProblem, storageRefused }) {
  if (fileProblem && storageRefused) {
    return `This browser's storage refused the latest changes and the save file beside the program could not be updated (${fileProblem}). Keep this window open: your latest changes live only here until one of them works again.`;
  }
  if (fileProblem) {
    return `Changes are kept in this browser; the save file beside the program could not be updated: ${fileProblem}`;
  }
  if (storageRefused) {
    return "This browser's storage refused the latest changes (it may be full); they are kept in this window and in the save file beside the program.";
  }
  return null;
}

// Told when another window of this browser changed the character on screen.
export const CHANGED_IN_OTHER_WINDOW = "This character was changed in another window of the companion; the sheet now shows those changes.";
export const DELETED_IN_OTHER_WINDOW = "The character you were looking at was deleted in another window of the companion.";
