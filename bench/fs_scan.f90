! Speed peer of the whole-run figure in scan.sh: the FS table of the largest
! study (largest_study.sh) computed and written the way a Fortran analysis
! code does it, single-precision complex arithmetic and one formatted WRITE
! per row. It prints only the FS table, to standard output.
! Usage: fs_scan NPOINTS > fs.txt
program fs_scan
  implicit none
  integer, parameter :: nbranch = 20, nelem = nbranch + 3
  real, parameter :: pi = 3.141592
  real :: c(nelem), el(nelem), rs(nelem), rp(nelem)
  real :: w1, ukv, pload, qload, scc, xr, tune, xnet
  real :: first, step, h, w, x, xl, xc, ymag, zmag
  complex :: ytot, z, zl, z2
  integer :: i, j, npoints
  character(len=32) :: arg

  if (command_argument_count() /= 1) stop 'usage: fs_scan NPOINTS'
  call get_command_argument(1, arg)
  read (arg, *) npoints

  ! The bank of largest_study.sh, completed as the branch data table does:
  ! C = 5+j uF tuned at order 4+0.5j, RS a tenth of the reactor's reactance,
  ! every fourth branch damped by 50 ohm.
  ukv = 13.2
  pload = 10.0
  qload = 5.0
  scc = 500.0
  xr = 10.0
  w1 = pi*50.0*2.0
  do j = 1, nbranch
    c(j) = real(5 + j)
    tune = 4.0 + 0.5*real(j)
    el(j) = real(1.0d9/((dble(tune)*dble(w1))**2*dble(c(j))))
    rs(j) = real(dble(el(j))*dble(w1)/1.0d4)
    rp(j) = 0.0
    if (mod(j, 4) == 0) rp(j) = 50.0
  end do
  ! Load resistance, load reactance and network as series R-L elements.
  rs(nbranch + 1) = ukv*ukv/pload
  el(nbranch + 1) = 0.0
  rs(nbranch + 2) = 0.0
  el(nbranch + 2) = (ukv*ukv/qload)*1000.0/w1
  xnet = (ukv*ukv/scc)/sqrt(1.0 + 1.0/(xr*xr))
  rs(nbranch + 3) = xnet/xr
  el(nbranch + 3) = xnet*1000.0/w1

  first = 0.5
  step = 50.0/real(npoints)
  write (6, '(A)') ' FS-1;i;ARM;Y Siemens;Z ohm'
  do i = 1, npoints
    ytot = (0.0, 0.0)
    h = real(i - 1)*step + first
    w = w1*h
    do j = 1, nbranch
      if (rp(j) > 0.0) then
        xl = w*el(j)/1000.0
        zl = cmplx(rs(j), xl)
        xc = 1000000.0/(w*c(j))
        z2 = 1.0/(1.0/zl + 1.0/cmplx(rp(j), 0.0))
        z = z2 - cmplx(0.0, xc)
      else
        x = w*el(j)/1000.0 - 1000000.0/(w*c(j))
        z = cmplx(rs(j), x)
      end if
      ytot = ytot + 1.0/z
    end do
    do j = nbranch + 1, nelem
      z = cmplx(rs(j), w*el(j)/1000.0)
      if (abs(z) > 0.0) ytot = ytot + 1.0/z
    end do
    ymag = abs(ytot)
    zmag = 1.0/ymag
    write (6, 100) i, h, ymag, zmag
  end do
100 format(' FS-2;', I3, 5(';', F16.6))
end program fs_scan
