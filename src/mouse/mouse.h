// The pointer: show and hide with nesting, position and button mask.
//
// Position and buttons are read from the platform's input, which the back
// end updates only at a poll (pollEvents), so several reads within one round
// of a loop agree with each other.
#pragma once

void showmouse();
void hidemouse();
int mousex();
int mousey();
// Bit 0 left, bit 1 right, bit 2 middle; returned whole.
int mousebtn();
// How far, in screen pixels, the last press or release may lie from what it
// aimed at: 0 for a mouse; more for a finger.
int mousereach();
// Position and buttons from one reading.
int m_status(int* x, int* y);
void swap(int* a, int* b);
// 1 if (x, y) lies in the rectangle, edges included, corners in any order.
int inside(int x, int y, int left_x, int top_y, int right_x, int down_y);
