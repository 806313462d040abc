// Every question to the player and every message for the player goes through here: the page's
// own prompt, confirm and alert boxes, so tests stub the dialogs in one place.

/** Shows the player a message. */
export function tell(message) {
  globalThis.alert?.(message);
}

/** Asks for a typed answer: the text given, or null when the player cancelled. */
export function askText(question, defaultAnswer = "") {
  const answer = globalThis.prompt?.(question, defaultAnswer);
  return answer === null || answer === undefined ? null : String(answer);
}

/** Asks a yes/no question; only an explicit yes counts. */
export function confirmWith(question) {
  return globalThis.confirm?.(question) === true;
}

/** The question text: the heading, then one "n. label" line per option, counted from 1. */
export function numberedQuestion(heading, labels) {
  return [heading, ...labels.map((label, index) => `${index + 1}. ${label}`)].join("\n");
}

/**
 * Reads a numbered answer: the 0-based position, null for a cancelled prompt, -1 for anything
 * that is not one of the listed numbers.
 */
export function readNumbered(answer, count) {
  if (answer === null || answer === undefined) return null;
  const text = String(answer).trim();
  if (!/^\d+$/.test(text)) return -1;
  const position = Number(text);
  return position >= 1 && position <= count ? position - 1 : -1;
}

/**
 * Asks the player to pick one of `options` by its number (default answer "1").
 * @param {string} heading
 * @param {Array} options
 * @param {object} [how]
 * @param {(option) => string} [how.label] the text of an option's line
 * @param {string} [how.invalid] told when the answer is not a listed number
 * @param {boolean} [how.repeat] ask again after a wrong answer instead of giving up
 * @param {(text: string, options: Array) => any} [how.byText] an option named by a
 *   non-numeric answer, or undefined
 * @returns the chosen option; null when the player cancelled or answered wrongly
 */
export function askNumbered(heading, options, { label = String, invalid, repeat = false, byText } = {}) {
  if (options.length === 0) return null;
  const question = numberedQuestion(heading, options.map(label));
  for (;;) {
    const answer = globalThis.prompt?.(question, "1");
    const index = readNumbered(answer, options.length);
    if (index === null) return null;
    const chosen = index >= 0 ? options[index] : byText?.(String(answer).trim(), options);
    if (chosen !== undefined) return chosen;
    if (invalid !== undefined) tell(invalid);
    if (!repeat) return null;
  }
}
