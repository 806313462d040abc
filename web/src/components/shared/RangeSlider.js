// A range slider that commits its value when the player lets go.
// Every state change rebuilds the page, so a slider that updated state on each "input" event
// would be replaced under the pointer after the first step and the drag would stop. The native
// "change" event fires once on release (and once per arrow key), which is the moment to commit.
// The runtime maps `onChange` to "input"; the lower-case `onchange` prop reaches "change" itself.
import { createElement as h } from "react";

/** `onCommit` receives the chosen value as a number. Other props pass through to the input. */
export function RangeSlider({ min, max, step = 1, value, onCommit, ...rest }) {
  return h("input", {
    ...rest,
    type: "range",
    min: String(min),
    max: String(max),
    step: String(step),
    value: String(value),
    onchange: (event) => onCommit(Number(event.target.value)),
  });
}
