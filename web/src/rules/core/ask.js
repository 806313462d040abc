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

/**
 * Asks one question a rule lists in its answer; the reply, or null when the player cancelled (or
 * gave a number that is not listed: they were told `invalid`, and nothing changes).
 *   { heading, options, invalid }  a numbered list: the reply is the chosen position from 0
 *   { confirm }                    yes or no: true or false, never cancelled
 *   { text, defaultAnswer }        a typed answer: the text
 */
export function askQuestion(question) {
  if (Array.isArray(question.options)) {
    const labels = question.options.map(String);
    const positions = labels.map((_, index) => index);
    return askNumbered(question.heading, positions, { label: (index) => labels[index], invalid: question.invalid });
  }
  if (question.confirm !== undefined) return confirmWith(question.confirm);
  return askText(question.text, question.defaultAnswer ?? "");
}

/**
 * Runs a rule that asks the player through its answer: `rule(answers)` is called with the replies
 * so far until it answers without a `question`. Messages beside a question are told before it is
 * asked. A cancelled question ends it: null, nothing done.
 */
export function answerAsked(rule) {
  const answers = [];
  for (;;) {
    const answer = rule(answers);
    if (!answer?.question) return answer;
    (Array.isArray(answer.messages) ? answer.messages : []).forEach(tell);
    const reply = askQuestion(answer.question);
    if (reply === null) return null;
    answers.push(reply);
  }
}
