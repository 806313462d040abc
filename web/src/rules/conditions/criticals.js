// What a test's critical is worth under the conditions that spoil it: Cursed turns it into an
// ordinary success, and neither a Cursed nor a Crashed character earns Focus for it. Every
// test that can earn Focus goes through here, so the roll card and the record tell the same.
import { listOf } from "../core/records.js";

export const CURSED_CRITICAL_NOTE = " Cursed: critical treated as success.";
export const CRASH_CRITICAL_NOTE = " Crash: a critical earns no Focus.";

// The grading text promises the Focus; a critical that earns none must not.
const FOCUS_PROMISE = " (+1 Focus!)";
const NO_FOCUS = " (no Focus)";
const withoutFocusPromise = (details) => String(details ?? "").replace(FOCUS_PROMISE, NO_FOCUS);

/**
 * A test as the character's conditions let it count.
 * @param {object} character the one who rolled, with the conditions active when the die fell
 * @param {{result: object, awardFocus: boolean}} test what the attribute test gave
 * @returns the same test when no condition touches it; else a new pair, whose result carries
 *   `focusWithheld` when it stays a critical without Focus
 */
export function testUnderConditions(character, test) {
  if (!test?.result?.isCritical) return test;
  const active = listOf(character?.activeConditions);
  if (active.includes("Cursed")) {
    return {
      result: { ...test.result, isCritical: false, details: withoutFocusPromise(test.result.details) + CURSED_CRITICAL_NOTE },
      awardFocus: false,
    };
  }
  if (active.includes("Crash")) {
    return {
      result: { ...test.result, focusWithheld: true, details: withoutFocusPromise(test.result.details) + CRASH_CRITICAL_NOTE },
      awardFocus: false,
    };
  }
  return test;
}
