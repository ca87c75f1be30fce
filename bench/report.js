'use strict';
// Rows of results, and their table.

function summarize(samples) {
  const sorted = samples.toSorted((a, b) => a - b);
  return { median: sorted[sorted.length >> 1], min: sorted[0], max: sorted.at(-1) };
}

/**
 * `goal` is `{ atLeast }` or `{ atMost }`. It applies to the ratio of the medians when there is a
 * `yardstick`, which is `{ name, samples }`, and otherwise to the median itself.
 */
function row(work, unit, samples, goal, yardstick) {
  const ours = summarize(samples);
  const theirs = yardstick && { name: yardstick.name, ...summarize(yardstick.samples) };
  const ratio = theirs && ours.median / theirs.median;
  const judged = ratio ?? ours.median;
  const met = judged >= (goal.atLeast ?? -Infinity) && judged <= (goal.atMost ?? Infinity);
  return { work, unit, corvane: ours, yardstick: theirs, ratio, goal, met };
}

const rounded = (value) => Number(value.toPrecision(3)).toLocaleString('en');

const figure = ({ median, min, max }) =>
  min === max ? rounded(median) : `${rounded(median)} (${rounded(min)}–${rounded(max)})`;

/** A Markdown table. */
function formatTable(rows) {
  const cells = rows.map(({ work, unit, corvane, yardstick, ratio, goal, met }) => [
    `${work}, ${unit}`,
    figure(corvane),
    yardstick ? `${yardstick.name} ${figure(yardstick)}` : '',
    ratio?.toFixed(2) ?? '',
    `${goal.atLeast ? `≥ ${goal.atLeast}` : `≤ ${goal.atMost}`}${met ? '' : ' MISSED'}`,
  ]);
  const header = ['Work', 'Median (range)', 'Beside', 'Ratio', 'Goal'];
  const widths = header.map((_, i) =>
    Math.max(...[header, ...cells].map((line) => line[i].length)),
  );
  return [header, widths.map((width) => '-'.repeat(width)), ...cells]
    .map((line) => `| ${line.map((cell, i) => cell.padEnd(widths[i])).join(' | ')} |`)
    .join('\n');
}

module.exports = { formatTable, row };
